/*
 * Carries a room's weather station between storage and the form: loadRecord fills the fields,
 * slotsPageLeave checks them and writes them back. A room id above 0 marks a form that is still to
 * be written; leaving the editor resets it, so loadRecord has to run again before the next save.
 * The chosen data source decides which fields are visible, which are checked and which columns of
 * the row are used.
 */
#include "settings/rooms/pagesettingroommanagerweatherstation.h"

#include "core/broadcastsocket.h"
#include "frame/pageids.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialradiobutton.h"
#include "settings/rooms/addressfield.h"
#include "storage/sensorrows.h"
#include "storage/weatherrows.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QGridLayout>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// Eight groups of two hexadecimal digits, as the mask lets them be typed.
bool fullMac(const QString &text)
{
    // Anchored at both ends, so text with only seven pairs, or with the mask's dashes but a digit
    // missing, does not match.
    static const QRegularExpression mac(QStringLiteral("^[0-9A-Fa-f]{2}(-[0-9A-Fa-f]{2}){7}$"));
    return mac.match(text).hasMatch();
}

// Nothing typed: the mask's separators alone.
bool bareMac(const QString &text)
{
    // The mask puts seven dashes into an untouched field, so its text is not empty by itself; a
    // copy is stripped because remove changes the string it works on.
    return QString(text).remove(QLatin1Char('-')).trimmed().isEmpty();
}

bool blank(const QLineEdit *field)
{
    return field->text().trimmed().isEmpty();
}

} // namespace

PageSettingRoomManagerWeatherStation::PageSettingRoomManagerWeatherStation(QWidget *parent) : MyDialog(parent)
{
    m_local = new QtMaterialRadioButton(tr("Local"));
    m_server = new QtMaterialRadioButton(tr("Server"));
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_group->addButton(m_local, 0);
    m_group->addButton(m_server, 1);
    m_subnet = createAddressField();
    m_device = createAddressField();
    m_mac = new QtMaterialComboBox;
    m_mac->setEditable(true);
    m_mac->setInsertPolicy(QComboBox::NoInsert);
    m_mac->setMinimumWidth(300);
    m_mac->lineEdit()->setInputMask(QStringLiteral("hh-hh-hh-hh-hh-hh-hh-hh"));
    m_password = new QtMaterialLineEdit;
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(4);
    m_serverBox = new QtMaterialComboBox;
    m_serverBox->setEditable(true);
    m_serverBox->setInsertPolicy(QComboBox::NoInsert);
    m_serverBox->setMinimumWidth(300);

    auto *macCaption = new QtMaterialLabel(tr("MAC Address"));
    auto *passwordCaption = new QtMaterialLabel(tr("Password"));
    auto *serverCaption = new QtMaterialLabel(tr("Server IP/Domain Name"));
    m_serverOnly = {macCaption, m_mac, passwordCaption, m_password, serverCaption, m_serverBox};

    auto *grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->addWidget(new QtMaterialLabel(tr("Data Source ")), 0, 0);
    grid->addWidget(m_local, 1, 0);
    grid->addWidget(m_server, 1, 1);
    grid->addWidget(new QtMaterialLabel(tr("Subnet ID")), 2, 0);
    grid->addWidget(new QtMaterialLabel(tr("Device ID")), 2, 1);
    grid->addWidget(m_subnet, 3, 0);
    grid->addWidget(m_device, 3, 1);
    grid->addWidget(macCaption, 4, 0);
    grid->addWidget(m_mac, 5, 0, 1, 2);
    grid->addWidget(passwordCaption, 6, 0);
    grid->addWidget(m_password, 7, 0, 1, 2);
    grid->addWidget(serverCaption, 8, 0);
    grid->addWidget(m_serverBox, 9, 0, 1, 2);
    grid->setRowStretch(10, 1);

    // setChecked does not emit clicked, so the visibility of the server fields is set by a direct
    // call.
    m_local->setChecked(true);
    radioButtonDataSource_clicked();
    connect(m_local, &QtMaterialRadioButton::clicked, this,
            &PageSettingRoomManagerWeatherStation::radioButtonDataSource_clicked);
    connect(m_server, &QtMaterialRadioButton::clicked, this,
            &PageSettingRoomManagerWeatherStation::radioButtonDataSource_clicked);
    connect(m_mac, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageSettingRoomManagerWeatherStation::comboBoxChange);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageLeave, this,
            &PageSettingRoomManagerWeatherStation::slotsPageLeave);
}

void PageSettingRoomManagerWeatherStation::radioButtonDataSource_clicked()
{
    for (QWidget *widget : qAsConst(m_serverOnly))
        widget->setVisible(m_server->isChecked());
}

void PageSettingRoomManagerWeatherStation::loadRecord(int roomId)
{
    // Set before the first change to the boxes, because addItems and setCurrentIndex emit
    // currentIndexChanged and comboBoxChange would answer with a remembered password.
    loading = true;
    m_roomId = roomId;
    m_local->setChecked(true);
    m_subnet->clear();
    m_device->clear();
    m_password->clear();
    m_mac->clear();
    m_mac->addItems(rememberedGatewayMacs());
    // Filling an empty combo box selects its first item; without this a room with no station would
    // seem to have that MAC.
    m_mac->setCurrentIndex(-1);
    m_mac->clearEditText();
    m_serverBox->clear();
    // The box gets its items in the order of this list, so a position in servers is also the
    // item's position in the box.
    const QList<ServerAlias> servers = serverAliases();
    for (const ServerAlias &server : servers)
        m_serverBox->addItem(server.alias);
    m_serverBox->setCurrentIndex(-1);
    m_serverBox->clearEditText();

    const QList<WeatherRecord> stations = roomWeatherStations(roomId);
    if (!stations.isEmpty()) {
        // Further rows, if the room has any, are ignored.
        const WeatherRecord &station = stations.first();
        if (station.type == 1) {
            m_server->setChecked(true);
            m_subnet->setText(QString::number(station.server_subnet_id));
            m_device->setText(QString::number(station.server_device_id));
            const QString mac = QString::fromUtf8(station.ip_port_mac);
            if (!mac.isEmpty()) {
                int index = m_mac->findText(mac, Qt::MatchExactly | Qt::MatchCaseSensitive);
                if (index < 0) {
                    m_mac->addItem(mac);
                    index = m_mac->count() - 1;
                }
                // Still loading: the row's own password stays, not the one remembered for the MAC.
                m_mac->setCurrentIndex(index);
            }
            m_password->setText(QString::fromUtf8(station.password));
            const QString serverIp = QString::fromUtf8(station.server_ip);
            if (!serverIp.isEmpty()) {
                int index = -1;
                for (int i = 0; i < servers.size() && index < 0; ++i) {
                    if (servers.at(i).ip == serverIp)
                        index = i;
                }
                // A server without an alias is listed by its stored address. On saving, a text
                // that equals no alias goes back into the row unchanged.
                if (index < 0) {
                    m_serverBox->addItem(serverIp);
                    index = m_serverBox->count() - 1;
                }
                m_serverBox->setCurrentIndex(index);
            }
        } else {
            m_subnet->setText(QString::number(station.subnet_id));
            m_device->setText(QString::number(station.device_id));
        }
    }
    radioButtonDataSource_clicked();
    loading = false;
}

void PageSettingRoomManagerWeatherStation::comboBoxChange(int index)
{
    // Clearing the box gives index -1, and a direct call has no matching sender; neither may touch
    // the password.
    if (sender() != m_mac || index < 0 || loading || m_mac->currentText().isEmpty())
        return;
    QString password;
    // When the lookup fails, the password already in the field is kept.
    if (rememberedGatewayPassword(m_mac->currentText(), password))
        m_password->setText(password);
}

void PageSettingRoomManagerWeatherStation::slotsPageLeave(QString id)
{
    if (id != pageIdText(PageId::EditRoom) || m_roomId <= 0)
        return;
    // The id is taken and reset before anything is stored, so a repeated leave signal cannot write
    // twice, and a failed write is not tried again.
    const int roomId = m_roomId;
    m_roomId = 0;

    const bool server = m_server->isChecked();
    const QString mac = m_mac->currentText();
    // A typed password or server alone does not keep the entry from counting as empty. With Local
    // chosen the hidden MAC is not looked at either, so two blank address fields are enough to
    // delete the stored station.
    const bool empty = blank(m_subnet) && blank(m_device) && (!server || bareMac(mac));
    if (empty) {
        if (!deleteRoomWeatherStations(roomId))
            emit g_broadcastSocket.signalsInformation(tr("The weather station could not be removed!"));
        return;
    }
    // Zero does not count as an address: subnet 1 with device 0 is not empty, yet it is
    // incomplete, so the stored row stays as it was.
    bool complete = addressFieldValue(m_subnet) > 0 && addressFieldValue(m_device) > 0;
    const QString password = m_password->text();
    const QString serverText = m_serverBox->currentText().trimmed();
    // A password is optional, but one of 1 to 3 characters is refused; the field itself stops at
    // 4.
    if (server)
        complete = complete && fullMac(mac) && (password.isEmpty() || password.size() == 4) && !serverText.isEmpty();
    if (!complete) {
        emit g_broadcastSocket.signalsInformation(
            tr("The weather station was not saved: please complete its entry!"));
        return;
    }

    WeatherStationRow row;
    if (server) {
        row.type = 1;
        row.serverSubnetId = addressFieldValue(m_subnet);
        row.serverDeviceId = addressFieldValue(m_device);
        row.mac = mac;
        row.password = password;
        row.serverIp = serverText;
        // The box shows aliases while the row stores the server's ip, so the first alias equal to
        // the text is translated back.
        for (const ServerAlias &known : serverAliases()) {
            if (known.alias == serverText) {
                row.serverIp = known.ip;
                break;
            }
        }
        // This runs before the row is saved, so the MAC and its password are handed over for
        // remembering even if that save fails.
        rememberGateway(mac, password, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
    } else {
        row.subnetId = addressFieldValue(m_subnet);
        row.deviceId = addressFieldValue(m_device);
    }
    if (!saveRoomWeatherStation(roomId, row))
        emit g_broadcastSocket.signalsInformation(tr("The weather station could not be saved!"));
}
