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
    m_placeNames = names;
    setText(placeCaption(names));
}

QString ElidingLabel::shownText() const
{
    const int width = contentsRect().width();
    // A text set since names the place no more.
    if (!m_placeNames.isEmpty() && text() == placeCaption(m_placeNames))
        return elidedPlaceCaption(m_placeNames, fontMetrics(), width);
    return elidedCaption(text(), fontMetrics(), width);
}

void ElidingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shownText(), foregroundRole());
}
