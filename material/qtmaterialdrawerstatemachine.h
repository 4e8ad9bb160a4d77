/*
 * Declares the animated states of a drawer. The signals signalOpen and signalClose are the
 * machine's input, and its progress shows in the opacity property here and the offset property of
 * the panel.
 */
#pragma once

#include <QStateMachine>

class QState;
class QtMaterialDrawer;
class QtMaterialDrawerWidget;

// Opening, opened, closing and closed states of a drawer: slides the panel
// and fades the scrim.
class QtMaterialDrawerStateMachine : public QStateMachine
{
    Q_OBJECT

    Q_PROPERTY(qreal opacity WRITE setOpacity READ opacity)

public:
    QtMaterialDrawerStateMachine(QtMaterialDrawerWidget* drawer, QtMaterialDrawer* parent);
    ~QtMaterialDrawerStateMachine() override;

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

    // False until the machine has been started, since no state is active before that.
    bool isInClosedState() const;

    // Call again after the panel's width changes, because the closed offset is derived from it.
    void updatePropertyAssignments();

    QState* openingState() const { return m_openingState; }
    QState* openedState() const { return m_openedState; }
    QState* closingState() const { return m_closingState; }
    QState* closedState() const { return m_closedState; }

signals:
    void signalOpen();
    void signalClose();

private:
    Q_DISABLE_COPY(QtMaterialDrawerStateMachine)

    QtMaterialDrawerWidget* const m_drawer;
    QtMaterialDrawer* const m_main;
    QState* const m_openingState;
    QState* const m_openedState;
    QState* const m_closingState;
    QState* const m_closedState;
    qreal m_opacity = 0;
};
