// Shows the light and climate tiles of every kind on a page in the tile grid
// and saves a screenshot of the screen: tiles_gallery <output folder>
// (run under Xvfb at 1920x1080). No device answers, so each shows its record.
#include "core/fixedtext.h"
#include "frame/dialoglook.h"
#include "frame/mydialog.h"
#include "frame/tilegrid.h"
#include "tests/support/screenshot.h"
#include "tiles/lighting_climate/acitem.h"
#include "tiles/lighting_climate/floorheatitem.h"
#include "tiles/lighting_climate/lightitem.h"
#include "tiles/lighting_climate/modespeed.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

namespace {

// Each level goes to brightness from index 0 on, so the list must not hold more levels than that
// array; {70, 80} sets the first two and leaves the others as the record starts out.
LightRecord light(int type, const QString &name, std::initializer_list<int> levels, int icon)
{
    LightRecord record;
    record.light_type = type;
    int i = 0;
    for (int level : levels)
        record.brightness[i++] = level;
    // Whatever the type, the four slots point at device 1/20 on channels 1 to 4.
    for (int slot = 0; slot < 4; ++slot) {
        record.subnet_id[slot] = 1;
        record.device_id[slot] = 20;
        record.channel[slot] = slot + 1;
    }
    copyToField(record.light_remark, name);
    // The number is padded to two digits: icon 1 gives "light_01_on" and "light_01_off".
    copyToField(record.icon_name_of_light_on, QStringLiteral("light_%1_on").arg(icon, 2, 10, QLatin1Char('0')));
    copyToField(record.icon_name_of_light_off, QStringLiteral("light_%1_off").arg(icon, 2, 10, QLatin1Char('0')));
    return record;
}

// A unit above 0 gives a Fahrenheit record, whose cool setting 77 is the same temperature as the
// 25 of the Celsius ones. The heat setting is 22 in either case.
AirConditionerRecord climate(int number, const QString &name, int status, int mode, int speed, int unit)
{
    AirConditionerRecord record;
    record.air_conditioner_no = number;
    record.status = status;
    record.mode = mode;
    record.speed = speed;
    record.temperature_unit = unit;
    record.current_temperature = 24;
    record.current_cool_temperature = unit > 0 ? 77 : 25;
    record.current_heat_temperature = 22;
    record.room_temperature = unit > 0 ? 74 : 23;
    record.subnet_id = 1;
    record.device_id = 30;
    record.channel = 1;
    copyToField(record.remark, name);
    completeAirConditionerRecord(record);
    return record;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    // Declared after the application object, so it is destroyed before it, and with it the scroll
    // area and the content widget, which become its children through the layout.
    MyDialog page;
    // The order matters at the end: the second screenshot scrolls to the last tile of this list.
    QList<QWidget *> tiles{
        new LightItem(light(LightTypeOnOff, QStringLiteral("Hall switch"), {100}, 1), false),
        new LightItem(light(LightTypeDimmer, QStringLiteral("Dining table"), {45}, 2), false),
        new LightItem(light(LightTypeMultiChannel, QStringLiteral("Kitchen strip"), {100, 20, 60, 0}, 3), false),
        new LightItem(light(LightTypeColor, QStringLiteral("Living room ceiling with a long name"), {80, 160, 200}, 4),
                      false),
        new LightItem(light(LightTypeScene, QStringLiteral("Evening scene"), {0}, 5), false),
        new LightItem(light(LightTypeTunableWhite, QStringLiteral("Study"), {70, 80}, 6), false),
        new LightItem(light(4, QStringLiteral("Garden"), {0}, 7), false),
        new ACItem(climate(0, QStringLiteral("Bedroom AC"), 1, AcModeCool, FanSpeedMedium, 0), false),
        new ACItem(climate(1, QStringLiteral("Office AC"), 1, AcModeHeat, FanSpeedAuto, 0), false),
        new ACItem(climate(0, QStringLiteral("Guest AC"), 0, AcModeFan, FanSpeedLow, 1), false),
        new FloorHeatItem(climate(2, QStringLiteral("Bath floor"), 1, 0, 0, 0), false),
        new FloorHeatItem(climate(3, QStringLiteral("Hall floor"), 0, 0, 0, 0), false),
    };
    const int width = QApplication::primaryScreen()->geometry().width();
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(tileHorizontalSpacing(width, 500));
    grid->setVerticalSpacing(20);
    // Columns and spacing are both worked out from the screen width and the same tile width of
    // 500, so the two numbers have to change together.
    placeTiles(grid, tiles, tileColumnCount(width, 500));
    auto *content = new QWidget;
    content->setLayout(grid);
    fillPageBackground(content);
    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    // Without this the content would keep its own size hint instead of following the width of the
    // viewport.
    scroll->setWidgetResizable(true);
    auto *layout = new QGridLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    page.setGeometry(QApplication::primaryScreen()->geometry());
    page.show();

    // The shots need a running event loop, so they wait for exec() and leave the page 600 ms to be
    // laid out and painted. The first shows the top of the page, the second the bottom. Closing
    // the only window then ends exec(), which is also why the locals captured by reference are
    // still alive here.
    QTimer::singleShot(600, [&]() {
        saveScreenshot(output, QStringLiteral("tiles"));
        scroll->ensureWidgetVisible(tiles.last());
        saveScreenshot(output, QStringLiteral("tiles_climate"));
        page.close();
    });
    return app.exec();
}
