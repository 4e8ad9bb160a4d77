/*
 * Declares a button with a normal and a disabled colour, where setting either one turns theme
 * colours off for both. Its size hint is simply the icon size.
 */
#pragma once

#include <QAbstractButton>
#include <QScopedPointer>

class QtMaterialIconButtonPrivate;

// An icon-only button that paints its icon in one flat colour.
class QtMaterialIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit QtMaterialIconButton(const QIcon& icon, QWidget* parent = nullptr);
    ~QtMaterialIconButton() override;

    QSize sizeHint() const override;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setColor(const QColor& color);
    QColor color() const;

    void setDisabledColor(const QColor& color);
    QColor disabledColor() const;

protected:
    // For derived classes with a larger private object. The button takes ownership of d, so it
    // must come from new.
    QtMaterialIconButton(QtMaterialIconButtonPrivate& d, QWidget* parent = nullptr);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    const QScopedPointer<QtMaterialIconButtonPrivate> m_d;

private:
    Q_DISABLE_COPY(QtMaterialIconButton)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialIconButton)
};
