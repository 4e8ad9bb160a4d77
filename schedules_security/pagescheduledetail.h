#pragma once

#include "frame/mydialog.h"

class DetailItem;
class QtMaterialGroupBox;

// The air conditioners (kind 1) or floor heatings (kind 2) of one room whose
// devices keep schedules, one row each; a row's button opens that unit's
// schedule page.
class PageScheduleDetail : public MyDialog
{
    Q_OBJECT

public:
    PageScheduleDetail(const QString &id, const QString &name, QWidget *parent = nullptr);

    QList<DetailItem *> rows() const;

public slots:
    void slotsPageEnter(QString roomId, QString type);
    void slotsItemChanged(QString channel_name, int subnet_id, int device_id, int channel);

private:
    void buildRows();

    int m_roomId = 0;
    int m_kind = 0;
    QtMaterialGroupBox *m_contentBox = nullptr;
};
