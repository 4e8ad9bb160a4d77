/*
 * Draws one project as a choice row and reports its name when it is chosen by press or key. Both
 * ways end in slotsPressed, so the dialog gets the same signal from either. Keyboard focus shows
 * as a card behind the row, which the focus handlers keep current by asking for a repaint.
 */
#include "frame/projectselectitem.h"

#include "frame/dialoglook.h"
#include "material/handlerguard.h"

#include <QKeyEvent>
#include <QPainter>

ProjectSelectItem::ProjectSelectItem(const QString &projectName, bool selected, QWidget *parent)
    : DynamicWidget(dialogColor(), parent)
    , m_projectName(projectName)
    , m_selected(selected)
{
    setFixedHeight(kHeight);
    // The keyboard's, not the pointer's: a press chooses at once.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &DynamicWidget::signalsPressed, this, &ProjectSelectItem::slotsPressed);
}

void ProjectSelectItem::paintEvent(QPaintEvent *event)
{
    // Three layers in this order: the base, the focus card, then the icon and name, which the card
    // would otherwise cover.
    DynamicWidget::paintEvent(event);
    if (hasFocus() && !isPressed()) {
        // The row the keyboard is on stands out as a card.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintRoundedCard(painter, rect(), cardColor());
    }
    paintChoiceRow(this, QStringLiteral(":/myImages/png/icon-navigation-home.png"), m_selected, m_projectName);
}

void ProjectSelectItem::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) {
        DynamicWidget::keyPressEvent(event);
        return;
    }
    // Accepted, so that the key does not pass on to the parent widgets.
    event->accept();
    outlivesHandlers(this, event, [this] { slotsPressed(); });
}

void ProjectSelectItem::focusInEvent(QFocusEvent *event)
{
    DynamicWidget::focusInEvent(event);
    update();
}

void ProjectSelectItem::focusOutEvent(QFocusEvent *event)
{
    DynamicWidget::focusOutEvent(event);
    update();
}

void ProjectSelectItem::slotsPressed()
{
    emit signalsProjectChanged(m_projectName);
}
