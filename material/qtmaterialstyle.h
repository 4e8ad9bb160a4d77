#pragma once

#include <QCommonStyle>
#include <QScopedPointer>

class QtMaterialStylePrivate;
class QtMaterialTheme;

// The one style of the process: owns the current theme and hands out its
// colour and font slots. Draws as QCommonStyle does.
class QtMaterialStyle : public QCommonStyle
{
    Q_OBJECT

public:
    static QtMaterialStyle& instance();

    ~QtMaterialStyle() override;

    void setTheme(QtMaterialTheme* theme);
    QtMaterialTheme* theme() const;

    const QColor& themeColor(int slot) const;
    const QFont& themeFont(int slot) const;

signals:
    void themeChanged();

protected:
    const QScopedPointer<QtMaterialStylePrivate> m_d;

private:
    QtMaterialStyle();

    Q_DISABLE_COPY(QtMaterialStyle)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialStyle)
};
