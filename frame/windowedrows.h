#pragma once

// A column of equal rows scrolled by a scroll area's vertical bar, for lists
// of any length: widgets exist only for the rows in view and one on either
// side, made as they come into view and dropped as they leave, so a long list
// costs what a screenful does. Whatever a row holds beyond its widget's life
// (a tick) its owner keeps by index.
// The keyboard reaches every row: Tab and Backtab go on from a row's last part
// to the next row, and a part that the keyboard gives the focus is scrolled
// into view; the row holding the window's focus keeps its widget while scrolled
// away, also while another window is active.
// A row that takes the focus itself (an entry of a list to choose from, not a
// card of controls) is also stepped to by the keys: Up and Down a row, Page Up
// and Page Down a screenful, Home and End the first and the last row; Tab and
// Backtab stop at the list's ends as they do, unless the window has other stops.

#include <QMap>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;

class WindowedRows : public QWidget
{
    Q_OBJECT

public:
    // A new widget showing the row at `index`, a child of the rows.
    using Make = std::function<QWidget *(int index)>;

    // The rows become a child of the canvas's viewport, as large as it; the
    // canvas holds no widget of its own.
    WindowedRows(QAbstractScrollArea *canvas, int rowHeight, int spacing, Make make);

    // The list now holds `count` rows; the scroll position stays as far as the
    // list reaches. The widget of a row is kept, moved to the place `placeOf`
    // gives its old index, when that is a row of the new list (>= 0); every
    // other widget is dropped, and deleted later: one of them may be running this.
    void reset(int count, const std::function<int(int oldIndex)> &placeOf = {});

    int count() const { return m_count; }
    // The live row widgets, in list order.
    QList<QWidget *> widgets() const { return m_rows.values(); }
    // The widget of the row, or null while it is out of view.
    QWidget *widgetAt(int index) const { return m_rows.value(index); }
    // The row a widget shows, or -1.
    int indexOf(const QWidget *row) const;
    // Scrolls as little as brings the whole row into view.
    void scrollTo(int index);
    // Scrolls the row into view and gives the focus to the first of its parts that Tab reaches.
    void focusRow(int index);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The row whose widget holds the widget, or -1.
    int rowHolding(const QWidget *widget) const;
    // The parts of a row that Tab reaches, in order.
    QList<QWidget *> tabParts(QWidget *row) const;
    // The row a step key leads to from the row `from`, or -1 for any other key.
    int stepTarget(int key, int from) const;
    QMargins margins() const;
    void setRange();
    void place();
    // Child order, and so Tab order, as the list's.
    void order();

    QAbstractScrollArea *m_canvas = nullptr;
    int m_rowHeight = 0;
    int m_pitch = 0;
    Make m_make;
    int m_count = 0;
    // Row index to its widget.
    QMap<int, QWidget *> m_rows;
};
