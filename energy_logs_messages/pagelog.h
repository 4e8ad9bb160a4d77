#pragma once

#include "frame/mydialog.h"

#include <QList>
#include <QPointer>

class LogItem;
class QtMaterialDateTimeEdit;
class QtMaterialFlatButton;
class QtMaterialGroupBox;
class QtMaterialLabel;

// The event log between two times, newest first. The user ticks rows and
// deletes exactly those, or exports the list to a workbook.
class PageLog : public MyDialog
{
    Q_OBJECT

public:
    PageLog(const QString &id, const QString &name, QWidget *parent = nullptr);

    // The rows of the current list, newest first.
    QList<LogItem *> logItems() const;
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

    QtMaterialDateTimeEdit *m_start = nullptr;
    QtMaterialDateTimeEdit *m_end = nullptr;
    QtMaterialLabel *m_export = nullptr;
    QtMaterialGroupBox *m_groupBox = nullptr;
    QtMaterialFlatButton *m_cancel = nullptr;
    QtMaterialLabel *m_delete = nullptr;
    QtMaterialFlatButton *m_selectAll = nullptr;
    QList<QPointer<LogItem>> m_items;
};
