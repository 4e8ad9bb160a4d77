#include "energy_logs_messages/rowwindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QSpacerItem>
#include <QWidget>

namespace {

constexpr int kRowHeight = 40;
constexpr int kSpacing = 20;
constexpr int kPitch = kRowHeight + kSpacing;

void drop(QWidget *row)
{
    row->hide();
    row->deleteLater();
}

} // namespace

RowWindow::RowWindow(QScrollArea *canvas, QWidget *box, Make make, Show show, Keep keep)
    : QObject(box)
    , m_canvas(canvas)
    , m_box(box)
    , m_make(std::move(make))
    , m_show(std::move(show))
    , m_keep(std::move(keep))
{
    m_grid = new QGridLayout;
    m_grid->setSpacing(kSpacing);
    m_grid->setSizeConstraint(QLayout::SetNoConstraint);
    // Stands for the rows: the box is as high as all of them, and they sit at the top.
    m_spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_grid->addItem(m_spacer, 0, 0);
    m_grid->setRowStretch(1, 1);
    m_box->setLayout(m_grid);
    // The box moves when scrolled and resizes with the page; the viewport shows more or less of it.
    m_box->installEventFilter(this);
    m_canvas->viewport()->installEventFilter(this);
}

void RowWindow::reset(int count)
{
    for (QWidget *row : qAsConst(m_rows))
        drop(row);
    m_rows.clear();
    m_count = qMax(0, count);
    m_spacer->changeSize(0, m_count > 0 ? m_count * kPitch - kSpacing : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_grid->invalidate();
    place();
}

QList<QWidget *> RowWindow::widgets() const
{
    return m_rows.values();
}

void RowWindow::keepAll() const
{
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it)
        m_keep(it.value(), it.key());
}

bool RowWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || (watched == m_box && event->type() == QEvent::Move))
        place();
    return QObject::eventFilter(watched, event);
}

void RowWindow::place()
{
    const QRect area = m_box->contentsRect().marginsRemoved(m_grid->contentsMargins());
    // The part of the box in view, in the box's coordinates.
    const int viewTop = -m_box->y();
    const int viewBottom = viewTop + m_canvas->viewport()->height();
    const int first = qMax(0, (viewTop - area.top()) / kPitch - 1);
    const int last = qMin(m_count - 1, (viewBottom - area.top()) / kPitch + 1);

    QList<QWidget *> spare;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it.key() < first || it.key() > last) {
            m_keep(it.value(), it.key());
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
            QWidget *row = spare.takeLast();
            m_show(row, index);
            m_rows.insert(index, row);
        }
    }
    for (QWidget *row : qAsConst(spare))
        drop(row);

    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
        it.value()->setGeometry(area.left(), area.top() + it.key() * kPitch, area.width(), kRowHeight);
        if (it.value()->isHidden())
            it.value()->show();
    }
}
