#pragma once

#include "core/securitylogrecord.h"
#include "frame/mydialog.h"

#include <QList>
#include <QTimer>

class QtMaterialDateTimeEdit;
class QtMaterialGroupBox;
class QtMaterialLabel;
class RefreshingCtrl;

// "Security Logs": the log kept in a room's security panel, read page by page
// over the bus (each page asked for until answered, at most ten times a second
// apart) and shown newest first, one line per entry; the date-time edits then
// narrow the lines to a span of local time. Nothing of it is stored.
class PageSecurityLogs : public MyDialog
{
    Q_OBJECT

public:
    PageSecurityLogs(const QString &id, const QString &name, QWidget *parent = nullptr);

    // The lines as they were read, and those shown.
    QList<SecurityLogRecord> records() const { return m_records; }
    QList<SecurityLogRecord> shownRecords() const { return m_shown; }
    bool isDone() const { return m_done; }
    int subnetId() const { return m_subnetId; }
    int deviceId() const { return m_deviceId; }

    QtMaterialLabel *labelRefresh() const { return m_labelRefresh; }
    QtMaterialDateTimeEdit *startEdit() const { return m_start; }
    QtMaterialDateTimeEdit *endEdit() const { return m_end; }
    QtMaterialLabel *totalLabel() const { return m_total; }
    RefreshingCtrl *refreshingCtrl() const { return m_refreshingCtrl; }

    // Test seam: the period of the resend timer.
    static void setRetryPeriod(int ms);

public slots:
    void slotsPageEnter(QString roomId);
    void labelRefresh_pressed();
    void slotsGetStatus();
    void dataIsComming(quint8 *recvBuff, qlonglong recvLength);
    void finishRefresh();
    void stopRefresh();
    void dateTimeChanged();

private:
    void showLogs(const QList<SecurityLogRecord> &records);
    void endReading();

    int m_subnetId = 0;
    int m_deviceId = 0;
    // The entered room has a module: without one, a refresh reads nothing.
    bool m_hasModule = false;
    int m_page = 1;
    int m_pageCount = 1;
    QList<SecurityLogRecord> m_records;
    QList<SecurityLogRecord> m_shown;
    bool m_done = false;
    // A reading runs: replies count only then.
    bool m_reading = false;
    // The reading gave up after ten unanswered requests for a page.
    bool m_lost = false;
    quint8 m_tries = 0;
    QTimer m_finishTimer;
    QTimer m_retryTimer;

    QtMaterialLabel *m_labelRefresh = nullptr;
    RefreshingCtrl *m_refreshingCtrl = nullptr;
    QtMaterialDateTimeEdit *m_start = nullptr;
    QtMaterialDateTimeEdit *m_end = nullptr;
    QtMaterialLabel *m_total = nullptr;
    QtMaterialGroupBox *m_groupBox = nullptr;
};
