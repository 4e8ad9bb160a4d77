// Shows the floor heating, water manager, health sensor and security sensor
// forms in the main window, each entered for a stored record, and saves a
// screenshot of the screen for each:
// sensorforms_gallery <output folder> (run under Xvfb at 1920x1080).
#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "core/lockpassword.h"
#include "frame/mainwindow.h"
#include "frame/mydialog.h"
#include "frame/pagefactory.h"
#include "frame/unlockdlg.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallineedit.h"
#include "settings/rooms/pagesettingroommanagerfloorheatinformation.h"
#include "settings/rooms/pagesettingroommanagerhealthsensorinformation.h"
#include "settings/rooms/pagesettingroommanagersensorinformation.h"
#include "settings/rooms/pagesettingroommanagerwatermanagerinformation.h"
#include "storage/cppsqlite3db.h"
#include "storage/projectlist.h"
#include "tests/support/projectdatabase.h"
#include "tests/support/modaldialog.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Fills the Home and Edit Room entries of the page table with a page that adds nothing to
// MyDialog, so the run needs neither of the real pages.
class EmptyPage : public MyDialog
{
public:
    EmptyPage(const QString &id, const QString &name, QWidget *parent) : MyDialog(id, name, parent) {}
};

// One record for each form, all in room 5, the room that main sends with every navigation. The key
// of each row (2 for the floor heating, 1 for the others) has to equal the id of its entry in
// kShots, or that form would be entered for a record that is not stored.
const char *const kRows[] = {
    "insert into tbl_air_conditioner(air_conditioner_no, air_conditioner_type, remark, subnet_id, device_id,"
    " channel, room_temperature_type, room_id) values(2, 0, 'Bathroom Floor', 1, 20, 2, 1, 5)",
    "insert into tbl_water_manager(water_manager_id, water_manager_remark, water_meter_subnet_id,"
    " water_meter_device_id, water_meter_channel, water_temp_subnet_id, water_temp_device_id, water_temp_channel,"
    " water_tank_subnet_id, water_tank_device_id, water_tank_channel, water_tank_type, water_tank_unit,"
    " water_tank_min_capacity, water_tank_max_capacity, water_tank_min_value, water_tank_max_value,"
    " water_pump_subnet_id, water_pump_device_id, water_pump_channel, room_id)"
    " values(1, 'Garden Water', 1, 30, 1, 0, 0, 0, 1, 31, 2, 1, 'L', 50, 2000, 4, 20, 1, 32, 3, 5)",
    "insert into tbl_health_sensor(health_sensor_id, health_sensor_remark, subnet_id, device_id, room_id)"
    " values(1, 'Bedroom Air', 1, 40, 5)",
    "insert into tbl_sensor(sensor_id, sensor_type, sensor_remark, icon_name, subnet_id, device_id, channel,"
    " condition, room_id) values(1, 1, 'Hall Motion', 'sensor_03', 1, 50, 3, 1, 5)",
};

// One form to photograph: page serves as both id and name of the navigation, file is the
// screenshot's name, and id is the record's key as text, sent as the first parameter.
struct Shot
{
    const char *page;
    const char *file;
    const char *id;
};

// Visited from top to bottom, whatever the order of kRows.
const Shot kShots[] = {
    {"Water Manager Information", "water_manager_form", "1"},
    {"Floor Heat Information", "floor_heat_form", "2"},
    {"Health Sensor Information", "health_sensor_form", "1"},
    {"Sensor Information", "sensor_form", "1"},
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir appDir;
    // Set before the project file and the database are made. The folder lives until main returns,
    // and since it is declared before the window it is removed only after the window is destroyed.
    g_appDirPath = appDir.path();
    QDir().mkpath(g_appDirPath + QStringLiteral("/database"));
    createProjectXml();
    openFreshProjectDatabase(QStringLiteral("sensorforms"));
    for (const char *row : kRows)
        g_cppSQLite3DB.execSql(QLatin1String(row));

    MainWindow::setPageTable({
        {PageId::Home, &createPage<EmptyPage>},
        {PageId::EditRoom, &createPage<EmptyPage>},
        {PageId::FloorHeatInformation, &createPage<PageSettingRoomManagerFloorHeatInformation>},
        {PageId::WaterManagerInformation, &createPage<PageSettingRoomManagerWaterManagerInformation>},
        {PageId::HealthSensorInformation, &createPage<PageSettingRoomManagerHealthSensorInformation>},
        {PageId::SensorInformation, &createPage<PageSettingRoomManagerSensorInformation>},
    });
    MainWindow window;
    // The forms are settings pages: the first one asks for the unlock password.
    g_lockPassword = hashLockPassword(QStringLiteral("gallery"));
    // Registered before the event loop starts, because the dialog blocks its caller once open. The
    // text typed is the one hashed above, so both must change together.
    whenModal<UnlockDlg>([](UnlockDlg *dialog) {
        dialog->findChild<QtMaterialLineEdit *>()->setText(QStringLiteral("gallery"));
        dialog->findChild<QtMaterialFlatButton *>(QStringLiteral("confirm"))->click();
    });
    // Counts the forms asked for so far; the one on screen is kShots[next - 1].
    int next = 0;
    QTimer timer;
    timer.setInterval(1500);
    // Each tick photographs the form asked for on the tick before, then asks for the next, which
    // gives a form 1.5 seconds to appear. Tick 1 only opens kShots[0], tick 2 saves it and opens
    // kShots[1], and tick 5 saves kShots[3] and closes the window.
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        if (next > 0)
            saveScreenshot(output, QLatin1String(kShots[next - 1].file));
        // Tested after the screenshot, so that the last form is saved too, and before kShots is
        // indexed, so that next never reads past its end.
        if (next == int(sizeof(kShots) / sizeof(kShots[0]))) {
            window.close();
            return;
        }
        const Shot &shot = kShots[next++];
        const QString page = QLatin1String(shot.page);
        emit g_broadcastSocket.signalsPageIdChanged(page, page, QLatin1String(shot.id), QStringLiteral("5"));
    });
    timer.start();
    return app.exec();
}
