#include "frame/windowedrows.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <climits>

namespace {

void drop(QWidget *row)
{
    row->hide();
    row->deleteLater();
}

// The widget Tab (next) or Backtab would give the focus to from `from`, or null.
QWidget *chainNeighbour(QWidget *from, bool next)
{
    for (QWidget *w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->window() == from->window() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

WindowedRows::WindowedRows(QAbstractScrollArea *canvas, int rowHeight, int spacing, Make make)
    : QWidget(canvas->viewport())
    , m_canvas(canvas)
    , m_rowHeight(rowHeight)
    , m_pitch(rowHeight + spacing)
    , m_make(std::move(make))
{
    setGeometry(canvas->viewport()->rect());
    canvas->viewport()->installEventFilter(this);
    QScrollBar *bar = canvas->verticalScrollBar();
    // A step is a row: a wheel notch moves the rows the system's wheel setting says.
    bar->setSingleStep(m_pitch);
    connect(bar, &QScrollBar::valueChanged, this, &WindowedRows::place);
}

void WindowedRows::reset(int count, const std::function<int(int)> &placeOf)
{
    m_count = std::max(count, 0);
    QMap<int, QWidget *> kept;
    QList<QWidget *> gone;
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
        const int to = placeOf ? placeOf(it.key()) : -1;
        if (to >= 0 && to < m_count && !kept.contains(to))
            kept.insert(to, it.value());
        else
            gone << it.value();
    }
    m_rows = kept;
    // Only now: hiding the row that holds the focus hands it on, which may scroll.
    for (QWidget *row : qAsConst(gone))
        drop(row);
    setRange();
    place();
}

int WindowedRows::indexOf(const QWidget *row) const
{
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
        if (it.value() == row)
            return it.key();
    }
    return -1;
}

int WindowedRows::rowHolding(const QWidget *widget) const
{
    for (const QWidget *w = widget; w && w != this; w = w->parentWidget()) {
        if (w->parentWidget() == this)
            return indexOf(w);
    }
    return -1;
}

QList<QWidget *> WindowedRows::tabParts(QWidget *row) const
{
    QList<QWidget *> parts;
    if (!row)
        return parts;
    const QList<QWidget *> all = QList<QWidget *>{row} + row->findChildren<QWidget *>();
    for (QWidget *part : all) {
        if ((part->focusPolicy() & Qt::TabFocus) && part->isEnabled() && (part == row || part->isVisibleTo(row)))
            parts << part;
    }
    return parts;
}

void WindowedRows::scrollTo(int index)
{
    if (index < 0 || index >= m_count)
        return;
    QScrollBar *bar = m_canvas->verticalScrollBar();
    const int top = margins().top() + index * m_pitch;
    const int view = m_canvas->viewport()->height();
    if (top < bar->value())
        bar->setValue(top);
    else if (top + m_rowHeight > bar->value() + view)
        bar->setValue(top + m_rowHeight - view);
}

void WindowedRows::focusRow(int index)
{
    if (index < 0 || index >= m_count)
        return;
    scrollTo(index);
    const QList<QWidget *> parts = tabParts(m_rows.value(index));
    if (parts.isEmpty())
        return;
    parts.first()->setFocus(Qt::OtherFocusReason);
    // The row that held the focus before may lie out of view now.
    place();
}

int WindowedRows::stepTarget(int key, int from) const
{
    const int page = std::max(1, m_canvas->viewport()->height() / m_pitch);
    int to = -1;
    switch (key) {
    case Qt::Key_Up:
        to = from - 1;
        break;
    case Qt::Key_Down:
        to = from + 1;
        break;
    case Qt::Key_PageUp:
        to = from - page;
        break;
    case Qt::Key_PageDown:
        to = from + page;
        break;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return m_count - 1;
    default:
        return -1;
    }
    return std::clamp(to, 0, m_count - 1);
}

void WindowedRows::keyPressEvent(QKeyEvent *event)
{
    // Only a row that holds the focus itself steps; a key a row's part leaves goes on to
    // the canvas as before.
    const int from = indexOf(QApplication::focusWidget());
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int to = from >= 0 && plain ? stepTarget(event->key(), from) : -1;
    if (to < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    focusRow(to);
    event->accept();
}

bool WindowedRows::focusNextPrevChild(bool next)
{
    // Past a row's last part (or before its first) lies the next row, whose widget
    // may not exist yet; everything else takes the window's own order.
    QWidget *focus = QApplication::focusWidget();
    const int index = rowHolding(focus);
    if (index >= 0) {
        const QList<QWidget *> parts = tabParts(m_rows.value(index));
        const int at = parts.indexOf(focus);
        const bool edge = at < 0 || at == (next ? parts.size() - 1 : 0);
        const int neighbour = index + (next ? 1 : -1);
        if (edge && neighbour >= 0 && neighbour < m_count) {
            scrollTo(neighbour);
            const QList<QWidget *> to = tabParts(m_rows.value(neighbour));
            if (!to.isEmpty()) {
                (next ? to.first() : to.last())->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        // A row that is itself the keyboard's stop keeps it at the ends of the list, as the
        // step keys do, when the window has no other stop: the chain would lead back to
        // whichever row has a widget near the view.
        if (edge && focus == m_rows.value(index)) {
            QWidget *beyond = chainNeighbour(focus, next);
            if (!beyond || rowHolding(beyond) >= 0) {
                scrollTo(index);
                return true;
            }
        }
    }
    return QWidget::focusNextPrevChild(next);
}

bool WindowedRows::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(m_canvas->viewport()->rect());
        setRange();
        place();
    } else if (event->type() == QEvent::FocusIn
               && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
        // A part reached by the keyboard comes into view; a pressed one stays where it
        // is, or the release would miss it.
        scrollTo(rowHolding(static_cast<QWidget *>(watched)));
    }
    return QWidget::eventFilter(watched, event);
}

QMargins WindowedRows::margins() const
{
    const QStyle *s = style();
    return {s->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this),
            s->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, this),
            s->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, this),
            s->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, this)};
}

void WindowedRows::setRange()
{
    const QMargins around = margins();
    const qint64 rows = m_count > 0 ? qint64(m_count) * m_pitch - (m_pitch - m_rowHeight) : 0;
    const qint64 last = around.top() + rows + around.bottom() - m_canvas->viewport()->height();
    QScrollBar *bar = m_canvas->verticalScrollBar();
    bar->setPageStep(std::max(1, m_canvas->viewport()->height()));
    bar->setRange(0, int(std::clamp<qint64>(last, 0, INT_MAX)));
}

void WindowedRows::place()
{
    const QMargins around = margins();
    const int top = m_canvas->verticalScrollBar()->value();
    const int view = m_canvas->viewport()->height();
    const int first = std::max(0, (top - around.top()) / m_pitch - 1);
    const int last = std::min(m_count - 1, (top + view - around.top()) / m_pitch + 1);
    // The window's own focus, kept while another window is active: the row it comes back to.
    const int focused = rowHolding(window()->focusWidget());

    QList<QWidget *> gone;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if ((it.key() < first || it.key() > last) && it.key() != focused) {
            gone << it.value();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    for (QWidget *row : qAsConst(gone))
        drop(row);
    bool made = false;
    for (int index = first; index <= last; ++index) {
        if (!m_rows.contains(index)) {
            QWidget *row = m_make(index);
            for (QWidget *part : tabParts(row))
                part->installEventFilter(this);
            m_rows.insert(index, row);
            made = true;
        }
    }
    const int width = std::max(0, this->width() - around.left() - around.right());
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
        it.value()->setGeometry(around.left(), around.top() + it.key() * m_pitch - top, width, m_rowHeight);
        if (it.value()->isHidden())
            it.value()->show();
    }
    if (made)
        order();
}

void WindowedRows::order()
{
    // A row made later stands after the others among the children and in the
    // focus chain; put back in list order, right after the canvas.
    QWidget *previous = m_canvas;
    for (QWidget *row : qAsConst(m_rows)) {
        row->raise();
        for (QWidget *part : tabParts(row)) {
            QWidget::setTabOrder(previous, part);
            previous = part;
        }
    }
}
