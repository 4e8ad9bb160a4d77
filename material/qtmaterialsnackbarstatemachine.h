/*
 * Holds the three states of a snackbar, the timer that ends a message's stay and the slide
 * position the snackbar paints from.
 */
#pragma once

#include <QStateMachine>
#include <QTimer>

class QState;
class QtMaterialSnackbar;

// Slides a snackbar's messages in and out: hidden, shown (for the auto-hide
// duration), hiding; then the next message or hidden again.
class QtMaterialSnackbarStateMachine : public QStateMachine
{
    Q_OBJECT

    Q_PROPERTY(qreal offset WRITE setOffset READ offset)

public:
    explicit QtMaterialSnackbarStateMachine(QtMaterialSnackbar* parent);
    ~QtMaterialSnackbarStateMachine() override;

    // The slide animation calls this for each step through the property, and each call repaints
    // the snackbar.
    void setOffset(qreal offset);
    qreal offset() const { return m_offset; }

    QState* hiddenState() const { return m_hiddenState; }
    QState* shownState() const { return m_shownState; }
    QState* hidingState() const { return m_hidingState; }
    bool isTimerActive() const { return m_timer.isActive(); }

public slots:
    // Asks for the next step: from hidden it shows a message, from shown it starts hiding.
    void progress();

protected slots:
    void snackbarShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialSnackbarStateMachine)

    QtMaterialSnackbar* const m_snackbar;
    QTimer m_timer;
    QState* const m_hiddenState;
    QState* const m_shownState;
    QState* const m_hidingState;
    // 0 is fully in place, 1 is moved down by the whole height of the box.
    qreal m_offset;
};
