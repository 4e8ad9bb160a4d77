#pragma once

#include <QList>
#include <QMap>
#include <QObject>

#include <functional>

class QGridLayout;
class QScrollArea;
class QSpacerItem;
class QWidget;

// The rows of a list page, 40 pixels high and 20 apart in the box's grid. The
// box takes the height of every row, but row widgets exist only for the rows
// in view and one on either side; scrolled, the widgets are handed to the rows
// coming into view. Whatever a row holds beyond its widget's life (its tick,
// its record) the page keeps, told by `keep` before a widget changes rows.
class RowWindow : public QObject
{
    Q_OBJECT

public:
    // A new widget, a child of the box, showing the row at `index`.
    using Make = std::function<QWidget *(int index)>;
    // An existing widget made to show the row at `index`.
    using Show = std::function<void(QWidget *row, int index)>;
    // The page takes what the user changed in the widget of the row at `index`.
    using Keep = std::function<void(QWidget *row, int index)>;

    RowWindow(QScrollArea *canvas, QWidget *box, Make make, Show show, Keep keep);

    // Drops every row widget and lays out `count` rows. Dropped widgets are
    // deleted later: one of them may be running this.
    void reset(int count);
    int count() const { return m_count; }
    // The row widgets, in list order.
    QList<QWidget *> widgets() const;
    // `keep` for every row widget.
    void keepAll() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QScrollArea *m_canvas = nullptr;
    QWidget *m_box = nullptr;
    QGridLayout *m_grid = nullptr;
    QSpacerItem *m_spacer = nullptr;
    Make m_make;
    Show m_show;
    Keep m_keep;
    int m_count = 0;
    // Row index to its widget.
    QMap<int, QWidget *> m_rows;
};
