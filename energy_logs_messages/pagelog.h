#pragma once

#include "frame/mydialog.h"

#include <QList>
#include <QVector>

class ListDelete;
class ListExport;
class LogItem;
class RowSelection;
class RowWindow;
class QtMaterialDateTimeEdit;
class QtMaterialFlatButton;
class QtMaterialGroupBox;
class QtMaterialLabel;

// The event log between two times, newest first. The user ticks rows and
// deletes exactly those, or exports the list to a workbook; both run on a
// thread of their own. The list may hold a million rows: it keeps their ids
// and ticks, and row widgets exist only for the rows in view.
class PageLog : public MyDialog
{
    Q_OBJECT

public:
    PageLog(const QString &id, const QString &name, QWidget *parent = nullptr);

    // The row widgets of the current list, newest first: those in view.
    QList<LogItem *> logItems() const;
    // The rows of the current list, in view or not.
    int logCount() const { return m_ids.size(); }
    // Rebuilds the list from the range of the two edits (ends selection mode).
    void buildLogItems();

signals:
    void signalsLogsChecked(bool checked);
    void signalsLogsVisible(bool visible);

public slots:
    void dateTimeChanged();
    void slotsPageEnter();
    void labelExport_pressed();
    void labelDelete_pressed();
    void pushButtonCancel_clicked();
    void pushButtonSelectAll_clicked();

private:
    QString startText() const;
    QString endText() const;
    LogItem *makeItem(int index);
    void showRow(LogItem *item, int index);

    QtMaterialDateTimeEdit *m_start = nullptr;
    QtMaterialDateTimeEdit *m_end = nullptr;
    QtMaterialLabel *m_export = nullptr;
    QtMaterialGroupBox *m_groupBox = nullptr;
    QtMaterialFlatButton *m_cancel = nullptr;
    QtMaterialLabel *m_delete = nullptr;
    QtMaterialFlatButton *m_selectAll = nullptr;
    RowWindow *m_rows = nullptr;
    RowSelection *m_selection = nullptr;
    ListExport *m_exporter = nullptr;
    ListDelete *m_deleter = nullptr;
    // The listed rows' ids, newest first, and the range they were listed for.
    QVector<int> m_ids;
    QString m_listedStart;
    QString m_listedEnd;
};
