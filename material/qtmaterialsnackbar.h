/*
 * Queues messages and paints the first one, while a state machine decides when it slides in and
 * out. A message leaves the queue only after it has slid away, and the queue then tells the
 * machine whether another follows.
 */
#pragma once

#include "material/qtmaterialoverlaywidget.h"

#include <QScopedPointer>

class QtMaterialSnackbarPrivate;
class QtMaterialSnackbarStateMachine;

// Short user messages, one after another, in a dark rounded box that slides
// into place over the parent, stays a moment and slides away.
class QtMaterialSnackbar : public QtMaterialOverlayWidget
{
    Q_OBJECT

    Q_PROPERTY(bool clickToDismissMode WRITE setClickToDismissMode READ clickToDismissMode)
    Q_PROPERTY(int autoHideDuration WRITE setAutoHideDuration READ autoHideDuration)
    Q_PROPERTY(int boxWidth WRITE setBoxWidth READ boxWidth)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)
    Q_PROPERTY(qreal backgroundOpacity WRITE setBackgroundOpacity READ backgroundOpacity)
    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)

public:
    explicit QtMaterialSnackbar(QWidget* parent = nullptr);
    // Must be defined where the private class is complete, because the scoped pointer deletes it.
    ~QtMaterialSnackbar() override;

    // Milliseconds, read once a message has slid in, so a change does not affect a countdown
    // already running.
    void setAutoHideDuration(int duration);
    int autoHideDuration() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    // Also switches theme colours off, for the text too; an invalid colour still falls back to the
    // theme's.
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

    void setBackgroundOpacity(qreal opacity);
    qreal backgroundOpacity() const;

    void setTextColor(const QColor& color);
    QColor textColor() const;

    void setFontSize(qreal size);
    qreal fontSize() const;

    // The width at which text wraps; the painted box is 20 pixels wider.
    void setBoxWidth(int width);
    int boxWidth() const;

    void setClickToDismissMode(bool value);
    bool clickToDismissMode() const;

    void setCenteredMode(bool value);
    bool centeredMode() const;

    QStringList messages() const;
    QtMaterialSnackbarStateMachine* stateMachine() const;

public slots:
    void addMessage(const QString& message);
    // Goes in right behind the shown message, which is then sent away: A, B becomes A, X, B, and X
    // shows next.
    void addInstantMessage(const QString& message);

protected slots:
    // The state machine connects to this slot by its name as text, so a rename would fail only at
    // run time.
    void dequeue();

protected:
    void paintEvent(QPaintEvent* event) override;

    const QScopedPointer<QtMaterialSnackbarPrivate> m_d;

private:
    Q_DISABLE_COPY(QtMaterialSnackbar)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialSnackbar)
};
