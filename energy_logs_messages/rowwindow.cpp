/*
 * Scrolls a long list with a handful of widgets. reset() and a viewport resize first compute the
 * scroll bar's range and then call place(), which a change of the bar's value also triggers.
 * place() turns the scroll position into a span of row indexes, reuses widgets that left the span
 * and sets the geometry of those in it. Positions are 64-bit pixels; m_scale converts them to bar
 * steps.
 */
#include "energy_logs_messages/rowwindow.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

namespace {

// Scroll bar steps at most: well inside an int, with room for the sums a scroll bar makes.
constexpr qint64 kMaxSteps = qint64(1) << 30;

// Hidden at once, since deleteLater() leaves the widget alive, and visible, until the event loop
// gets to it.
void drop(QWidget *row)
{
    row->hide();
    row->deleteLater();
}

} // namespace

RowWindow::RowWindow(QAbstractScrollArea *canvas, QWidget *box, Make make, Show show)
    : QObject(box)
    , m_canvas(canvas)
    , m_viewport(canvas->viewport())
    , m_box(box)
    , m_make(std::move(make))
    , m_show(std::move(show))
{
    m_box->setParent(m_viewport);
    m_box->setGeometry(m_viewport->rect());
    m_box->show();
    m_viewport->installEventFilter(this);
    connect(m_canvas->verticalScrollBar(), &QScrollBar::valueChanged, this, &RowWindow::place);
}

void RowWindow::reset(int count)
{
    for (QWidget *row : qAsConst(m_rows))
        drop(row);
    // Cleared before setRange(), whose bar changes may already run place(); place() skips indexes
    // it finds in the map, so a widget left there would go on showing an old row.
    m_rows.clear();
    m_count = qMax(0, count);
    setRange();
    place();
}

QList<QWidget *> RowWindow::widgets() const
{
    return m_rows.values();
}

int RowWindow::indexOf(const QWidget *row) const
{
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
        if (it.value() == row)
            return it.key();
    }
    return -1;
}

bool RowWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport still takes events (a child leaving it) while the canvas is
    // half destroyed around it: the canvas is not asked which widget it is.
    if (watched == m_viewport && event->type() == QEvent::Resize) {
        m_box->setGeometry(m_viewport->rect());
        setRange();
        place();
    }
    return QObject::eventFilter(watched, event);
}

QMargins RowWindow::margins() const
{
    const QStyle *style = m_box->style();
    return {style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, m_box),
            style->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, m_box),
            style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, m_box),
            style->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, m_box)};
}

qint64 RowWindow::lastPosition() const
{
    const QMargins around = m_box->contentsMargins() + margins();
    // No gap follows the last row: 3 rows take 3 * 60 - 20 = 160 pixels.
    const qint64 rows = m_count > 0 ? qint64(m_count) * kPitch - kSpacing : 0;
    return qMax<qint64>(0, around.top() + rows + around.bottom() - m_viewport->height());
}

void RowWindow::setRange()
{
    const qint64 last = lastPosition();
    // Rounded up so the steps fit: 20,000,000 rows are 1,199,999,980 pixels, more than 2^30, which
    // gives about 2 pixels a step. Set before the bar is touched, because a value change there
    // makes place() read it.
    m_scale = qMax<qint64>(1, (last + kMaxSteps - 1) / kMaxSteps);
    QScrollBar *bar = m_canvas->verticalScrollBar();
    bar->setPageStep(int(qMax<qint64>(1, m_viewport->height() / m_scale)));
    // A step is a row: a wheel notch moves the rows the system's wheel setting says.
    bar->setSingleStep(int(qMax<qint64>(1, kPitch / m_scale)));
    bar->setRange(0, int((last + m_scale - 1) / m_scale));
}

qint64 RowWindow::position() const
{
    // The range is rounded up, so the bar's last step can lie past the end; the cap brings it
    // back.
    return qMin(qint64(m_canvas->verticalScrollBar()->value()) * m_scale, lastPosition());
}

void RowWindow::place()
{
    const QRect area = m_box->contentsRect().marginsRemoved(margins());
    const qint64 top = position();
    const qint64 bottom = top + m_viewport->height();
    // With the area's top at 10, a scroll position of 600 and a viewport 300 high, the span is
    // rows 8 to 15. On an empty list the last index is -1, so the loop makes nothing.
    const int first = int(qMax<qint64>(0, (top - area.top()) / kPitch - 1));
    const int last = int(qMin<qint64>(m_count - 1, (bottom - area.top()) / kPitch + 1));

    QList<QWidget *> spare;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it.key() < first || it.key() > last) {
            spare << it.value();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        if (m_rows.contains(index))
            continue;
        if (spare.isEmpty()) {
            m_rows.insert(index, m_make(index));
        } else {
            // Entered in the map before m_show runs, so indexOf() already finds the row from
            // inside that callback.
            QWidget *row = spare.takeLast();
            m_rows.insert(index, row);
            m_show(row, index);
        }
    }
    for (QWidget *row : qAsConst(spare))
        drop(row);

    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
        // The product is taken in 64 bits, as it passes an int beyond some 35 million rows; the
        // difference is small again for rows near the view.
        const int y = int(area.top() + qint64(it.key()) * kPitch - top);
        it.value()->setGeometry(area.left(), y, area.width(), kRowHeight);
        if (it.value()->isHidden())
            it.value()->show();
    }
}
