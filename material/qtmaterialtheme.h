#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QObject>
#include <QScopedPointer>

class QtMaterialThemePrivate;

// One theme: 15 colour slots and 13 font slots addressed by number, plus the
// fixed palette table and the embedded icon lookup shared by all themes.
class QtMaterialTheme : public QObject
{
    Q_OBJECT

public:
    enum { ColorSlotCount = 15, FontSlotCount = 13, PaletteSize = 265 };

    explicit QtMaterialTheme(QObject* parent = nullptr);
    ~QtMaterialTheme() override;

    const QColor& color(int slot) const;
    void setColor(int slot, const QColor& color);
    void setColor(int slot, int paletteIndex);
    // Qt::red and friends would otherwise convert to int and pick a palette entry.
    void setColor(int slot, Qt::GlobalColor color);

    const QFont& font(unsigned slot) const;
    void setFont(unsigned slot, const QFont& font);

    static const QColor& paletteColor(int index);
    static QIcon icon(const QString& category, const QString& name);
    static QColor rgbaColor(int red, int green, int blue, qreal opacity);

protected:
    const QScopedPointer<QtMaterialThemePrivate> m_d;

private:
    Q_DISABLE_COPY(QtMaterialTheme)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialTheme)
};
