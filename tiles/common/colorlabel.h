#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// The round colour swatch of the light tiles and the hold badge of the
// security tile, with an optional caption.
class ColorLabel : public QWidget
{
    Q_OBJECT

public:
    explicit ColorLabel(QWidget *parent = nullptr);

    void setColor(const QColor &color);
    void setTextColor(const QColor &color);
    void setText(const QString &text);

    QColor color() const { return m_color; }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::black;
    QColor m_textColor = Qt::white;
    QString m_text;
};
