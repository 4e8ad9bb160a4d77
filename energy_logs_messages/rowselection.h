#pragma once

#include <QBitArray>
#include <QList>
#include <QObject>
#include <QVector>

#include <optional>

class QWidget;

// The selection mode of a list page and the ticks of its rows, kept by row
// index for every row, in view or not. Delete shows the check boxes with
// Cancel and Select All; Delete again asks and hands over the ticked rows' keys.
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
    // it, takes the ticked rows' keys from `keys` (the list's keys by row), asks
    // `question` (%1 their number) and gives them in list order when the user
    // agrees, nothing otherwise. The keys are taken before the question: the
    // list may be rebuilt while it is open, and its rows are then other rows.
    // `every`, when given, tells whether they were all the list's rows.
    template <typename Key>
    std::optional<QList<Key>> deletePressed(const QString &question, const QVector<Key> &keys, bool *every = nullptr)
    {
        if (!enterSelection())
            return std::nullopt;
        QList<Key> ticked;
        for (int index = 0; index < m_ticked.size() && index < keys.size(); ++index) {
            if (m_ticked.testBit(index))
                ticked << keys.at(index);
        }
        const bool all = ticked.size() == keys.size();
        if (!confirm(question.arg(ticked.size())))
            return std::nullopt;
        if (every)
            *every = all;
        return ticked;
    }

signals:
    void signalsChecked(bool checked);
    void signalsVisible(bool visible);

private:
    void showButtons(bool shown);
    // Shows the selection buttons and check boxes; whether the mode was on already.
    bool enterSelection();
    // The modal question; whether the user agreed.
    static bool confirm(const QString &text);

    QWidget *m_cancel = nullptr;
    QWidget *m_selectAll = nullptr;
    QBitArray m_ticked;
    bool m_selecting = false;
};
