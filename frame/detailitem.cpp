/*
 * Stores the name and the three numbers given at construction and sends them back unchanged in
 * signalsItemChanged when the button is clicked.
 */
#include "frame/detailitem.h"

#include "frame/dialoglook.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"

#include <QGridLayout>
#include <QPainter>

DetailItem::DetailItem(const QString &buttonText, const QString &name, int subnet_id, int device_id, int channel,
                       QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_subnetId(subnet_id)
    , m_deviceId(device_id)
    , m_channel(channel)
{
    m_label = new QtMaterialLabel(name, this);
    m_button = new QtMaterialFlatButton(buttonText, 7, this);
    connect(m_button, &QtMaterialFlatButton::clicked, this, &DetailItem::pushButtonOk_clicked);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->addWidget(m_label, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_button, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    // The empty row 1 takes the spare height, which keeps the label and button at the top of the
    // 80 pixels.
    grid->setRowStretch(1, 1);
    setFixedHeight(80);
}

void DetailItem::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBottomLine(painter, this);
    // Ended before the base handler runs, since a widget can have only one active painter at a
    // time.
    painter.end();
    QWidget::paintEvent(event);
}

void DetailItem::pushButtonOk_clicked()
{
    emit signalsItemChanged(m_name, m_subnetId, m_deviceId, m_channel);
}
