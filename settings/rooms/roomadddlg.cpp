/*
 * Builds a form of three names and passes them to addRoom when Add is pressed. Picking a listed
 * region refills the floor box from storage, while both boxes stay editable for new names. With a
 * name missing or a failed add, the dialog emits a message and stays open with the input kept.
 */
#include "settings/rooms/roomadddlg.h"

#include "frame/dialoglook.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "storage/roomplacerows.h"

#include <QGridLayout>
#include <QLineEdit>

RoomAddDlg::RoomAddDlg(QWidget *parent) : MyDialog(parent)
{
    setDialogLook(this);
    resize(400, 320);
    setFixedHeight(320);
    setWindowTitle(tr("Room Add"));

    m_region = new QtMaterialComboBox;
    m_region->setEditable(true);
    m_region->lineEdit()->setPlaceholderText(tr("Region Name"));
    m_region->addItems(regionNames());
    // addItems has selected the first region. Without this reset the placeholder would be hidden,
    // and picking that first region would not change the index, so its floors would not be loaded.
    m_region->setCurrentIndex(-1);
    m_floor = new QtMaterialComboBox;
    m_floor->setEditable(true);
    m_floor->lineEdit()->setPlaceholderText(tr("Floor Name"));
    m_room = new QtMaterialLineEdit;
    m_room->setPlaceholderText(tr("Room Name"));
    m_cancel = new QtMaterialFlatButton(tr("Cancel"), 7);
    m_add = new QtMaterialFlatButton(tr("Add"), 7);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->addWidget(createCloseButton(this), 0, 0, 1, 2, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(new QtMaterialLabel(tr("Add Room"), 5), 1, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(m_region, 2, 0, 1, 2);
    grid->addWidget(m_floor, 3, 0, 1, 2);
    grid->addWidget(m_room, 4, 0, 1, 2);
    grid->addWidget(m_cancel, 5, 0);
    grid->addWidget(m_add, 5, 1);
    grid->setRowStretch(6, 1);

    // Only a picked item refills the floors: typing does not change the index.
    connect(m_region, SIGNAL(currentIndexChanged(int)), this, SLOT(comboBoxChange(int)));
    connect(m_cancel, &QtMaterialFlatButton::clicked, this, &RoomAddDlg::reject);
    connect(m_add, &QtMaterialFlatButton::clicked, this, &RoomAddDlg::pushButtonAdd_clicked);
}

void RoomAddDlg::comboBoxChange(int index)
{
    if (sender() != m_region || index < 0)
        return;
    // Floors of the region picked before must go first. The new list's first floor is then
    // selected, replacing a floor name typed earlier.
    m_floor->clear();
    m_floor->addItems(floorNamesOfRegion(m_region->itemText(index)));
}

void RoomAddDlg::pushButtonAdd_clicked()
{
    const QString region = m_region->currentText();
    const QString floor = m_floor->currentText();
    const QString room = m_room->text();
    if (region.isEmpty() || floor.isEmpty() || room.isEmpty()) {
        emit signalsInformation(tr("Please input the complete content!"));
        return;
    }
    if (!addRoom(region, floor, room)) {
        emit signalsInformation(tr("The room could not be added!"));
        return;
    }
    accept();
}

void RoomAddDlg::paintEvent(QPaintEvent *event)
{
    // The card is painted first so that what the base class draws lies on top of it.
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}
