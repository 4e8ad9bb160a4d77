/*
 * Declares a widget whose private part holds the colour choice and is deleted with it.
 */
#pragma once

#include <QScopedPointer>
#include <QWidget>

class QtMaterialWidgetPrivate;

// A plain widget filled with the theme's canvas colour or its own.
class QtMaterialWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QtMaterialWidget(QWidget* parent = nullptr);
    ~QtMaterialWidget() override;

    // Turning this on leaves the stored colour in place, so turning it off brings that colour
    // back.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialWidget)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialWidget)

    const QScopedPointer<QtMaterialWidgetPrivate> m_d;
};
