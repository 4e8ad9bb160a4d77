/*
 * Paints the label's text cut to the present width, working the cut out anew at each paint, so a
 * resize needs no bookkeeping here.
 */
#include "material/elidinglabel.h"

#include "material/elidedcaption.h"

#include <QPainter>
#include <QStyle>

ElidingLabel::ElidingLabel(QWidget *parent)
    : QtMaterialLabel(parent)
{
    // The whole name is what it would like; it takes what the layout has left.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ElidingLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QChar(0x2026)) + margins.left() + margins.right(),
            QtMaterialLabel::minimumSizeHint().height()};
}

void ElidingLabel::setPlaceNames(const QStringList &names)
{
    // A later plain setText() leaves these names as they are, which is why shownText() passes on
    // both the text and the names.
    m_placeNames = names;
    setText(placeCaption(names));
}

QString ElidingLabel::shownText() const
{
    return elidedTextOrPlace(text(), m_placeNames, fontMetrics(), contentsRect().width());
}

void ElidingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shownText(), foregroundRole());
}
