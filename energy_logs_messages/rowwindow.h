#pragma once

#include <QList>
#include <QMap>
#include <QMargins>
#include <QObject>

#include <functional>

class QAbstractScrollArea;
class QWidget;

// The rows of a list page, 40 pixels high and 20 apart, in a box that fills
// the canvas's viewport. The canvas's vertical scroll bar spans the height of
// every row, yet no widget is that tall (Qt caps the height of a widget or a
// layout item far below that of a long list): row widgets exist only for the
// rows in view and one on either side, placed by the scroll position, and
// scrolled they are handed to the rows coming into view. Whatever a row holds
// beyond its widget's life (its tick, its record) the page keeps.
class RowWindow : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 40;
    static constexpr int kSpacing = 20;
    static constexpr int kPitch = kRowHeight + kSpacing;

    // A new widget, a child of the box, showing the row at `index`.
    using Make = std::function<QWidget *(int index)>;
    // An existing widget made to show the row at `index`.
    using Show = std::function<void(QWidget *row, int index)>;

    // The box becomes a child of the canvas's viewport, as large as it.
    RowWindow(QAbstractScrollArea *canvas, QWidget *box, Make make, Show show);

    // Drops every row widget and lays out `count` rows; the scroll position
    // stays where it was, as far as the new list reaches. Dropped widgets are
    // deleted later: one of them may be running this.
    void reset(int count);
    int count() const { return m_count; }
    // The row widgets, in list order.
    QList<QWidget *> widgets() const;
    // The row a widget shows, or -1.
    int indexOf(const QWidget *row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The space around the rows inside the box, as a layout of the box keeps it.
    QMargins margins() const;
    // The view's top at the end of the list, in pixels from the top of a box
    // that held every row.
    qint64 lastPosition() const;
    void setRange();
    // The view's top now, in the same pixels.
    qint64 position() const;
    void place();

    QAbstractScrollArea *m_canvas = nullptr;
    // The canvas's viewport, kept from the start: the box's parent and the widget watched.
    QWidget *m_viewport = nullptr;
    QWidget *m_box = nullptr;
    Make m_make;
    Show m_show;
    int m_count = 0;
    // Pixels per scroll bar step: 1 unless the rows are taller than a scroll bar counts.
    qint64 m_scale = 1;
    // Row index to its widget.
    QMap<int, QWidget *> m_rows;
};
