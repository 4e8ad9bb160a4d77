#pragma once

#include "frame/mydialog.h"

#include <QList>
#include <QPointer>

class MessageItem;
class QtMaterialComboBox;
class QtMaterialDateTimeEdit;
class QtMaterialFlatButton;
class QtMaterialGroupBox;
class QtMaterialLabel;

// The logged panel messages, filtered by type, status, room and a receive-time
// range, newest first. A row opens its message to acknowledge it; the user
// ticks rows and deletes exactly those, or exports the list to a workbook.
class PageMessage : public MyDialog
{
    Q_OBJECT

public:
    PageMessage(const QString &id, const QString &name, QWidget *parent = nullptr);

    // The rows of the current list, newest first.
    QList<MessageItem *> messageItems() const;
    // Rebuilds the list from the filters (ends selection mode).
    void buildMessageItems();

signals:
    void signalsLogsChecked(bool checked);
    void signalsLogsVisible(bool visible);

public slots:
    void comboBoxChange(int index);
    void dateTimeChanged();
    void slotsPageEnter();
    void labelExport_pressed();
    void labelDelete_pressed();
    void pushButtonCancel_clicked();
    void pushButtonSelectAll_clicked();

private:
    void fillRoomFilter();

    QtMaterialComboBox *m_type = nullptr;
    QtMaterialComboBox *m_status = nullptr;
    QtMaterialComboBox *m_room = nullptr;
    QtMaterialDateTimeEdit *m_start = nullptr;
    QtMaterialDateTimeEdit *m_end = nullptr;
    QtMaterialLabel *m_export = nullptr;
    QtMaterialGroupBox *m_groupBox = nullptr;
    QtMaterialFlatButton *m_cancel = nullptr;
    QtMaterialLabel *m_delete = nullptr;
    QtMaterialFlatButton *m_selectAll = nullptr;
    QList<QPointer<MessageItem>> m_items;
};
