/*
 * Lists the channels in one room that can report their energy use and opens the consumption page
 * for the one chosen. Entering the page stores the room and device kind and rebuilds the rows from
 * the stored device records. A row's signal then leads to slotsItemChanged, which asks for the
 * page change and packs the channel's address into the id text that PageEnergyConsumption splits
 * again.
 */
#include "energy_logs_messages/pageenergydetail.h"

#include "core/broadcastsocket.h"
#include "core/conversions.h"
#include "core/fixedtext.h"
#include "energy_logs_messages/energysupport.h"
#include "frame/detailitem.h"
#include "frame/pageids.h"
#include "frame/tilegrid.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/pagelayout.h"
#include "storage/climaterows.h"
#include "storage/lightrows.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

// A light record holds its type, version and address per slot, so support is decided for one slot
// at a time.
bool slotSupported(const LightRecord &light, int slot)
{
    return isEnergySupported(light.original_type[slot], parseFirmwareVersion(fieldText(light.version[slot])));
}

} // namespace

PageEnergyDetail::PageEnergyDetail(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    setObjectName(QStringLiteral("PageEnergyDetail"));
    m_groupBox = createTileBox();
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(createScrollCanvas(m_groupBox, this));
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageEnergyDetail::slotsPageEnter);
}

QList<DetailItem *> PageEnergyDetail::rows() const
{
    QList<DetailItem *> rows;
    // The box has no layout until the first build; the loop's test of grid covers that case and
    // the list comes back empty.
    auto *grid = qobject_cast<QGridLayout *>(m_groupBox->layout());
    for (int i = 0; grid && i < grid->count(); ++i) {
        if (auto *row = qobject_cast<DetailItem *>(grid->itemAt(i)->widget()))
            rows << row;
    }
    return rows;
}

void PageEnergyDetail::slotsPageEnter(QString roomId, QString type)
{
    if (!isVisible())
        return;
    // toInt() gives 0 for text that is not a number.
    m_roomId = roomId.toInt();
    m_kind = type.toInt();
    buildDetailItems();
}

void PageEnergyDetail::buildDetailItems()
{
    // The old rows go first, or they would stay in the grid beside the new ones.
    discardTiles<DetailItem>(m_groupBox);
    auto *grid = qobject_cast<QGridLayout *>(m_groupBox->layout());
    if (grid) {
        // Stretches outlive the removed rows, and a list of another length would otherwise keep a
        // stretch at the old place.
        clearStretches(grid);
    } else {
        grid = new QGridLayout;
        grid->setSpacing(20);
        grid->setSizeConstraint(QLayout::SetNoConstraint);
    }
    const QString buttonText = tr("Energy Consumption");
    QList<QWidget *> rows;
    const auto addRow = [&](const QString &name, int subnet, int device, int channel) {
        // Created without a parent; the group box takes ownership through its layout.
        auto *row = new DetailItem(buttonText, name, subnet, device, channel, nullptr);
        connect(row, &DetailItem::signalsItemChanged, this, &PageEnergyDetail::slotsItemChanged);
        rows << row;
    };
    // Both climate kinds share one query, whose flag selects floor heatings over air conditioners.
    if (m_kind == DeviceCategoryAC || m_kind == DeviceCategoryFloorHeat) {
        for (const AirConditionerRecord &unit : roomClimateDevices(m_roomId, m_kind == DeviceCategoryFloorHeat)) {
            if (isEnergySupported(unit.original_type, parseFirmwareVersion(fieldText(unit.version))))
                addRow(fieldText(unit.remark), unit.subnet_id, unit.device_id, unit.channel);
        }
    } else if (m_kind == DeviceCategoryLighting) {
        const QString suffixes[4] = {tr("-R"), tr("-G"), tr("-B"), tr("-W")};
        for (const LightRecord &light : roomLights(m_roomId)) {
            const QString name = fieldText(light.light_remark);
            if (light.light_type == LightTypeScene)
                continue;
            // Any other light has a single channel, kept in slot 0, and its name gets no suffix.
            if (light.light_type != LightTypeMultiChannel) {
                if (slotSupported(light, 0))
                    addRow(name, light.subnet_id[0], light.device_id[0], light.channel[0]);
                continue;
            }
            // Each channel of a colour light is gated by its own device.
            for (int slot = 0; slot < 4; ++slot) {
                // Slot 0 counts as present; slots 1 to 3 must hold their own number plus one. With
                // rgb[1] = 2, rgb[2] = 3 and rgb[3] = 0 the light gets the rows -R, -G and -B but
                // no -W.
                const bool exists = slot == 0 || light.rgb[slot] == slot + 1;
                if (exists && slotSupported(light, slot))
                    addRow(name + suffixes[slot], light.subnet_id[slot], light.device_id[slot], light.channel[slot]);
            }
        }
    }
    placeInColumn(grid, rows);
    // Needed for a newly made grid alone; a reused one is already the box's layout.
    if (m_groupBox->layout() != grid)
        m_groupBox->setLayout(grid);
}

void PageEnergyDetail::slotsItemChanged(QString channel_name, int subnet_id, int device_id, int channel)
{
    const QString page = pageIdText(PageId::EnergyConsumption);
    // Subnet 1, device 12, channel 3 become "1-12-3". The order and the dashes must match what
    // PageEnergyConsumption::slotsPageEnter expects.
    emit g_broadcastSocket.signalsPageIdChanged(page, page, channel_name,
                                                QString::asprintf("%d-%d-%d", subnet_id, device_id, channel));
}
