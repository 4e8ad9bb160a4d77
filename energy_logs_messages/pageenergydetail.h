#pragma once

#include "frame/mydialog.h"

#include <QList>

class DetailItem;
class QtMaterialGroupBox;

// "Energy Detail": the channels of one room's lights (kind 0), air
// conditioners (1) or floor heatings (2) whose devices report their energy
// consumption, one row each; a row's button opens that channel's chart.
class PageEnergyDetail : public MyDialog
{
    Q_OBJECT

public:
    PageEnergyDetail(const QString &id, const QString &name, QWidget *parent = nullptr);

    // The rows in list order.
    QList<DetailItem *> rows() const;

public slots:
    void slotsPageEnter(QString roomId, QString type);
    void slotsItemChanged(QString channel_name, int subnet_id, int device_id, int channel);

private:
    void buildDetailItems();

    int m_roomId = 0;
    int m_kind = 0;
    QtMaterialGroupBox *m_groupBox = nullptr;
};
