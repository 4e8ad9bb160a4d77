/*
 * Keeps a queue of alarms and shows one of them in a form for editing. The shown alarm is a copy
 * in m_currentRecord, so edits pass from the form to that copy and then into the queue before
 * another alarm is shown or the queue is answered. Prev and Next both go through step, and Ok
 * acknowledges the whole queue.
 */
#include "energy_logs_messages/alarmdlg.h"

#include "energy_logs_messages/messageacknowledgement.h"
#include "frame/dialoglook.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace {

QtMaterialFlatButton *addButton(QHBoxLayout *row, const QString &text, const QString &name, QWidget *dialog)
{
    auto *button = new QtMaterialFlatButton(text, 7, dialog);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

} // namespace

AlarmDlg::AlarmDlg(QWidget *parent)
    : AlarmQueueDialog(parent)
    , m_form(this, tr("Alarm Message"), 48)
{
    setWindowTitle(tr("Alarm Message"));
    m_position = new QtMaterialLabel(QStringLiteral("0/0"), this);
    m_position->setObjectName(QStringLiteral("position"));
    m_form.form()->addWidget(new QtMaterialLabel(tr("Message Pos:"), this), 7, 0);
    m_form.form()->addWidget(m_position, 7, 1);
    m_form.finish();

    connect(addButton(m_form.buttons(), tr("Prev"), QStringLiteral("prev"), this), &QtMaterialFlatButton::clicked,
            this, &AlarmDlg::pushButtonPrev_clicked);
    connect(addButton(m_form.buttons(), tr("Ok"), QStringLiteral("ok"), this), &QtMaterialFlatButton::clicked, this,
            &AlarmDlg::pushButtonOk_clicked);
    connect(addButton(m_form.buttons(), tr("Next"), QStringLiteral("next"), this), &QtMaterialFlatButton::clicked,
            this, &AlarmDlg::pushButtonNext_clicked);
}

AlarmDlg::~AlarmDlg() = default;

void AlarmDlg::paintEvent(QPaintEvent *event)
{
    // Painted before the base class, so that whatever it draws lies on top of the card.
    paintDialogCard(this);
    AlarmQueueDialog::paintEvent(event);
}

void AlarmDlg::clearMessages()
{
    m_records.clear();
    // With -1 the next appended alarm becomes the shown one, and step refuses to move until then.
    m_currentIndex = -1;
}

void AlarmDlg::appendMessage(messageRecord record)
{
    m_records.append(record);
    // Only the first alarm of an empty queue is selected; later ones leave the user on the alarm
    // being shown.
    if (m_currentIndex < 0) {
        m_currentIndex = 0;
        m_currentRecord = m_records.first();
    }
    showCurrentMessage();
}

void AlarmDlg::showCurrentMessage()
{
    m_form.show(m_currentRecord);
    m_position->setText(QStringLiteral("%1/%2").arg(m_currentIndex + 1).arg(m_records.size()));
}

void AlarmDlg::storeCurrentMessage()
{
    m_form.store(m_currentRecord);
    // The queue entry is found by id, and the first match takes the edits.
    for (messageRecord &queued : m_records) {
        if (queued.id == m_currentRecord.id) {
            queued = m_currentRecord;
            break;
        }
    }
}

void AlarmDlg::step(int delta)
{
    const int next = m_currentIndex + delta;
    // With three alarms and index 2, Next gives 3, which is refused; the index and the shown alarm
    // stay as they were.
    if (m_currentIndex < 0 || next < 0 || next >= m_records.size()) {
        emit signalsInformation(tr("End!"));
        return;
    }
    // Must come before m_currentRecord is replaced, or the edits of the alarm being left are lost.
    storeCurrentMessage();
    m_currentIndex = next;
    m_currentRecord = m_records.at(next);
    showCurrentMessage();
}

void AlarmDlg::pushButtonPrev_clicked()
{
    step(-1);
}

void AlarmDlg::pushButtonNext_clicked()
{
    step(1);
}

void AlarmDlg::pushButtonOk_clicked()
{
    // The shown alarm's latest edits are still only in the form.
    storeCurrentMessage();
    bool written = true;
    for (const messageRecord &record : qAsConst(m_records))
        written = acknowledgeMessage(record) && written;
    if (!written) {
        // Stays open, so the user sees the alarms that are still unanswered.
        emit signalsInformation(tr("The message could not be saved!"));
        return;
    }
    accept();
}
