#pragma once

#include "frame/mydialog.h"

#include "core/messagerecord.h"
#include "storage/messagerows.h"

#include <QList>
#include <QVector>

class ListDelete;
class ListExport;
class MessageItem;
class RowSelection;
class RowWindow;
class QtMaterialComboBox;
class QtMaterialDateTimeEdit;
class QtMaterialFlatButton;
class QtMaterialGroupBox;
class QtMaterialLabel;

// The logged panel messages, filtered by type, status, room and a receive-time
// range, newest first. A row opens its message to acknowledge it; the user
// ticks rows and deletes exactly those, or exports the list to a workbook;
// both run on a thread of their own.
// The list keeps the listed rows' keys and ticks; row widgets exist only for
// the rows in view.
class PageMessage : public MyDialog
{
    Q_OBJECT

public:
    PageMessage(const QString &id, const QString &name, QWidget *parent = nullptr);

    // The row widgets of the current list, newest first: those in view.
    QList<MessageItem *> messageItems() const;
    // The rows of the current list, in view or not.
    int messageCount() const { return m_keys.size(); }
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
    messageRecord recordAt(int index) const;
    MessageItem *makeItem(int index);
    void showRow(MessageItem *item, int index);
    void followUpdate(const messageRecord &record);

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
    RowWindow *m_rows = nullptr;
    RowSelection *m_selection = nullptr;
    ListExport *m_exporter = nullptr;
    ListDelete *m_deleter = nullptr;
    // The listed rows, newest first, in the state the list last learnt.
    QVector<MessageLogKey> m_keys;
};
