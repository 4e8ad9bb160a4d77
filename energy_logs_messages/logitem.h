#pragma once

#include "core/logrecord.h"
#include "frame/dynamicwidget.h"

// One event-log row, 40 pixels high: time, address, then device and event,
// red for an alert. In selection mode it shows a check box that a press
// toggles; the list keeps the tick, told by signalsToggled.
class LogItem : public DynamicWidget
{
    Q_OBJECT

public:
    LogItem(LogRecord record, QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    bool isCheckBoxShown() const { return m_checkBoxShown; }
    LogRecord record() const { return m_record; }
    // Shows another row: a long list hands its row widgets on as it scrolls.
    void setRecord(LogRecord record);
    // The pen of its texts: #E35151 for an alert, white otherwise.
    QColor textColor() const;

signals:
    // The user toggled the tick.
    void signalsToggled(bool checked);

public slots:
    void slotsPressed();
    void slotsLogsChecked(bool checked);
    void slotsLogsVisible(bool visible);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LogRecord m_record;
    bool m_checked = false;
    bool m_checkBoxShown = false;
};
