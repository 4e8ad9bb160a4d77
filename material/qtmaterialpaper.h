/*
 * Declares a background widget whose colour follows the theme until a caller sets one.
 */
#pragma once

#include <QScopedPointer>
#include <QWidget>

class QtMaterialPaperPrivate;

// A plain rounded surface in a shade of the theme's canvas colour.
class QtMaterialPaper : public QWidget
{
    Q_OBJECT

public:
    explicit QtMaterialPaper(QWidget* parent = nullptr);
    ~QtMaterialPaper() override;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    // Also turns theme colours off; setUseThemeColors(true) brings the theme shade back and keeps
    // the stored colour.
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialPaper)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialPaper)

    const QScopedPointer<QtMaterialPaperPrivate> m_d;
};
