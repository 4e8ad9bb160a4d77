/*
 * Paints a shortened name itself only when the text does not fit, and otherwise leaves the whole
 * drawing to QLineEdit. shownText() makes that choice and paintEvent() follows it by comparing the
 * result with text().
 */
#include "material/elidinglineedit.h"

#include "material/elidedcaption.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// QLineEdit keeps this much room beside its text on either side.
constexpr int kHorizontalMargin = 2;

} // namespace

ElidingLineEdit::ElidingLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

QRect ElidingLineEdit::textLine() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // A contents rect 100 pixels wide with no text margins leaves 96 for the text.
    return contents.marginsRemoved(textMargins()).adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

QString ElidingLineEdit::shownText() const
{
    // In the other echo modes, returning text() makes paintEvent() hand over to QLineEdit, which
    // applies the mode.
    if (hasFocus() || echoMode() != Normal)
        return text();
    return elidedCaption(text(), fontMetrics(), textLine().width());
}

void ElidingLineEdit::paintEvent(QPaintEvent *event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    painter.drawText(textLine(), int(horizontal | Qt::AlignVCenter), shown);
}
