/*
 * A press changes the stored bits and the mode flag first and emits afterwards, so a slot that
 * calls isTicked() or isSelecting() already sees the new state.
 */
#include "energy_logs_messages/rowselection.h"

#include "frame/zelmessagebox.h"

#include <QWidget>

RowSelection::RowSelection(QWidget *cancel, QWidget *selectAll, QObject *parent)
    : QObject(parent)
    , m_cancel(cancel)
    , m_selectAll(selectAll)
{
}

void RowSelection::showButtons(bool shown)
{
    m_cancel->setVisible(shown);
    m_selectAll->setVisible(shown);
}

// Emits nothing, unlike cancel(): row widgets that outlive this call are not told to untick.
void RowSelection::reset(int count)
{
    showButtons(false);
    m_selecting = false;
    m_ticked = QBitArray(qMax(0, count));
}

bool RowSelection::isTicked(int index) const
{
    return index >= 0 && index < m_ticked.size() && m_ticked.testBit(index);
}

void RowSelection::setTicked(int index, bool ticked)
{
    if (index >= 0 && index < m_ticked.size())
        m_ticked.setBit(index, ticked);
}

void RowSelection::selectAll()
{
    m_ticked.fill(true);
    emit signalsChecked(true);
}

void RowSelection::cancel()
{
    m_ticked.fill(false);
    m_selecting = false;
    emit signalsChecked(false);
    emit signalsVisible(false);
    showButtons(false);
}

bool RowSelection::enterSelection()
{
    // Read before it is overwritten: a first press returns false, so deletePressed() stops without
    // a question, and the next one returns true.
    const bool selecting = m_selecting;
    m_selecting = true;
    showButtons(true);
    emit signalsVisible(true);
    return selecting;
}

bool RowSelection::confirm(const QString &text)
{
    ZELMessageBox box(text, 450, 160, MessageBoxCancelOk);
    return box.exec() == QDialog::Accepted;
}
