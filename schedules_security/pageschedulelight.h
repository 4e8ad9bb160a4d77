#pragma once

#include "frame/mydialog.h"

#include <QTimer>

class QtMaterialComboBox;
class QtMaterialGroupBox;
class QtMaterialLabel;
class RefreshingCtrl;
class ScheduleLightItem;

// The schedules of a room's lights, one schedule number at a time: an "All"
// tile whose edits go to every light, then one tile per light whose devices
// keep schedules. The tiles read and write their devices; the page builds
// them, starts them 100 ms apart, watches their end and tells them which
// number ("Schedule 1" to "Schedule 4") to show.
class PageScheduleLight : public MyDialog
{
    Q_OBJECT

public:
    PageScheduleLight(const QString &id, const QString &name, QWidget *parent = nullptr);

    void refresh() override;

    QList<ScheduleLightItem *> tiles() const;
    QtMaterialComboBox *scheduleSelector() const { return m_selector; }
    RefreshingCtrl *refreshingCtrl() const { return m_refreshingCtrl; }

public slots:
    void slotsPageEnter(QString roomId);
    void comboBoxChange(int index);
    void labelRefresh_pressed();
    void finishRefresh();
    void buildScheduleItems();

private:
    int m_roomId = 0;
    QTimer m_finishTimer;
    RefreshingCtrl *m_refreshingCtrl = nullptr;
    QtMaterialComboBox *m_selector = nullptr;
    QtMaterialLabel *m_labelRefresh = nullptr;
    QtMaterialGroupBox *m_contentBox = nullptr;
};
