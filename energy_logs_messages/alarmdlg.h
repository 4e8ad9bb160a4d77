#pragma once

#include "energy_logs_messages/messageform.h"
#include "frame/alarmqueuedialog.h"

#include <QList>

class QtMaterialLabel;

// The alarm queue, shown without blocking: the message bar feeds it every
// arriving alarm; the user steps through the queue with Prev and Next, edits
// each alarm and answers all of them at once with Ok.
class AlarmDlg : public AlarmQueueDialog
{
    Q_OBJECT

public:
    explicit AlarmDlg(QWidget *parent = nullptr);
    ~AlarmDlg() override;

    void clearMessages() override;
    void appendMessage(messageRecord record) override;

    const QList<messageRecord> &records() const { return m_records; }
    int currentIndex() const { return m_currentIndex; }
    messageRecord currentRecord() const { return m_currentRecord; }

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void pushButtonPrev_clicked();
    void pushButtonOk_clicked();
    void pushButtonNext_clicked();

private:
    void showCurrentMessage();
    void storeCurrentMessage();
    void step(int delta);

    MessageForm m_form;
    QtMaterialLabel *m_position = nullptr;
    QList<messageRecord> m_records;
    int m_currentIndex = -1;
    // The shown record with the user's edits, until they are stored back.
    messageRecord m_currentRecord;
};
