/*
 * Puts a text or picture on screen and turns a left click on it into a signal. Settings pass
 * through the public setters to a QtMaterialLabelPrivate held in m_d, while the press in progress
 * is tracked by a flag on the label itself.
 */
#pragma once

#include <QLabel>
#include <QScopedPointer>

class QtMaterialLabelPrivate;

// The label of every screen, and its clickable text or picture: a press and
// release of the left button both inside it emit signalsPressed().
class QtMaterialLabel : public QLabel
{
    Q_OBJECT

public:
    explicit QtMaterialLabel(QWidget* parent = nullptr, Qt::WindowFlags f = {});
    explicit QtMaterialLabel(const QString& text, QWidget* parent = nullptr,
                             Qt::WindowFlags f = {});
    QtMaterialLabel(const QString& text, int fontSlot, QWidget* parent = nullptr);
    // Has to be defined where QtMaterialLabelPrivate is a complete type, because destroying m_d
    // deletes that object.
    ~QtMaterialLabel() override;

    void setFontStyle(int slot);
    int fontStyle() const;

    void setColor(const QColor& color);
    QColor color() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setBackgroundColor(const QColor& color);

signals:
    void signalsPressed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    // Owned by the label and const, so it stays the same object for the label's whole life.
    const QScopedPointer<QtMaterialLabelPrivate> m_d;

private:
    Q_DISABLE_COPY(QtMaterialLabel)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialLabel)

    bool pressedInside = false;
};
