/*
 * Declares the base for buttons that show a checked and an unchecked icon next to a label.
 * Subclasses pass in their own private object and extend the states and transitions it holds.
 * Setting any single colour turns theme colours off, and each getter returns the colour in effect,
 * not necessarily the stored one.
 */
#pragma once

#include <QAbstractButton>
#include <QScopedPointer>

class QtMaterialCheckablePrivate;

// A checkable button drawn as two coloured icons (checked, unchecked) that a
// small state machine cross-fades, with its own text beside them.
class QtMaterialCheckable : public QAbstractButton
{
    Q_OBJECT

    Q_PROPERTY(QtMaterialCheckable::LabelPosition labelPosition WRITE setLabelPosition READ labelPosition)
    Q_PROPERTY(QIcon checkedIcon WRITE setCheckedIcon READ checkedIcon)
    Q_PROPERTY(QIcon uncheckedIcon WRITE setUncheckedIcon READ uncheckedIcon)
    Q_PROPERTY(QColor checkedColor WRITE setCheckedColor READ checkedColor)
    Q_PROPERTY(QColor uncheckedColor WRITE setUncheckedColor READ uncheckedColor)
    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)
    Q_PROPERTY(QColor disabledColor WRITE setDisabledColor READ disabledColor)

public:
    // Says where the text goes relative to the icon; the icon widgets read it on each paint to
    // choose their side.
    enum LabelPosition {
        LabelBeforeIcon = 0,
        LabelAfterIcon = 1
    };
    Q_ENUM(LabelPosition)

    explicit QtMaterialCheckable(QWidget* parent = nullptr);
    ~QtMaterialCheckable() override;

    void setLabelPosition(LabelPosition placement);
    LabelPosition labelPosition() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setCheckedColor(const QColor& color);
    QColor checkedColor() const;

    void setUncheckedColor(const QColor& color);
    QColor uncheckedColor() const;

    void setTextColor(const QColor& color);
    QColor textColor() const;

    void setDisabledColor(const QColor& color);
    QColor disabledColor() const;

    void setCheckedIcon(const QIcon& icon);
    QIcon checkedIcon() const;

    void setUncheckedIcon(const QIcon& icon);
    QIcon uncheckedIcon() const;

    QSize sizeHint() const override;

protected:
    // For subclasses with a larger private object: d must come from new, and m_d deletes it.
    QtMaterialCheckable(QtMaterialCheckablePrivate& d, QWidget* parent = nullptr);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Copies the current colours into the states; an override should call this version to keep
    // that working.
    virtual void setupProperties();

    // Shared with subclasses, which reach their own private type through this same pointer.
    const QScopedPointer<QtMaterialCheckablePrivate> m_d;

private:
    Q_DISABLE_COPY(QtMaterialCheckable)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialCheckable)
};
