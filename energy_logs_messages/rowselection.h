#pragma once

#include <QBitArray>
#include <QList>
#include <QObject>

#include <optional>

class QWidget;

// The selection mode of a list page and the ticks of its rows, kept by row
// index for every row, in view or not. Delete shows the check boxes with
// Cancel and Select All; Delete again asks and hands over the ticked rows.
// The row widgets follow the two signals and report each toggle by setTicked.
class RowSelection : public QObject
{
    Q_OBJECT

public:
    RowSelection(QWidget *cancel, QWidget *selectAll, QObject *parent);

    // A new list of `count` rows: none ticked, out of selection mode.
    void reset(int count);
    bool isSelecting() const { return m_selecting; }
    bool isTicked(int index) const;
    // A row toggled by the user; an index off the list is ignored.
    void setTicked(int index, bool ticked);

    void selectAll();
    // Unticks every row and leaves selection mode.
    void cancel();
    // Delete pressed. Outside selection mode it enters it and gives nothing. In
    // it, asks `question` (%1 the number of ticked rows) and gives the ticked
    // rows' indexes in list order when the user agrees, nothing otherwise.
    std::optional<QList<int>> deletePressed(const QString &question);

signals:
    void signalsChecked(bool checked);
    void signalsVisible(bool visible);

private:
    void showButtons(bool shown);

    QWidget *m_cancel = nullptr;
    QWidget *m_selectAll = nullptr;
    QBitArray m_ticked;
    bool m_selecting = false;
};
