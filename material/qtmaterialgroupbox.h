#pragma once

#include <QGroupBox>
#include <QScopedPointer>

class QtMaterialGroupBoxPrivate;

// A group box whose title takes a theme font and colour; the usual scrolled
// content of a canvas.
class QtMaterialGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit QtMaterialGroupBox(QWidget* parent = nullptr);
    explicit QtMaterialGroupBox(const QString& title, QWidget* parent = nullptr);
    QtMaterialGroupBox(const QString& title, int fontSlot, QWidget* parent = nullptr);
    ~QtMaterialGroupBox() override;

    void setFontStyle(int slot);
    int fontStyle() const;

    void setColor(const QColor& color);
    QColor color() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

protected:
    bool event(QEvent* event) override;

    const QScopedPointer<QtMaterialGroupBoxPrivate> m_d;

private:
    Q_DISABLE_COPY(QtMaterialGroupBox)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialGroupBox)
};
