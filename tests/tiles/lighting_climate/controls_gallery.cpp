// Shows the light and climate controls on a page and each of their dialogs
// over it, saving a screenshot of the screen for each:
// controls_gallery <output folder> (run under Xvfb at 1920x1080).
#include "frame/dialoglook.h"
#include "frame/iconselectdlg.h"
#include "frame/iconstyledlg.h"
#include "frame/mydialog.h"
#include "tests/support/screenshot.h"
#include "tiles/common/colorlabel.h"
#include "tiles/lighting_climate/colorselectdlg.h"
#include "tiles/lighting_climate/lightsliderctrl.h"
#include "tiles/lighting_climate/modespeed.h"
#include "tiles/lighting_climate/modespeeditem.h"
#include "tiles/lighting_climate/modespeedselectdlg.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QScreen>
#include <QTimer>

#include <cstring>

namespace {

// Set by main before the first picture is taken; the current directory when no argument is given.
QString g_output;

void shoot(const QString &name)
{
    saveScreenshot(g_output, name);
}

// The timer is set before exec(), which blocks: 700 ms later, inside the dialog's own event loop,
// the picture is taken and reject() ends exec(), so the call returns only once the dialog is
// closed. With the dialog as its context, the timer cannot fire on one already destroyed.
template <class Dialog>
void showDialog(Dialog &dialog, const QString &name)
{
    QTimer::singleShot(700, &dialog, [&dialog, name]() {
        shoot(name);
        dialog.reject();
    });
    dialog.exec();
}

// Entry i gets its level and channel i + 1 of the module 1/20: {80, 80, 200} fills entries 0 to 2
// as channels 1 to 3. The caller keeps the list within the record's arrays, as no length is
// checked here.
LightRecord colourLight(int type, std::initializer_list<int> levels)
{
    LightRecord light;
    light.light_type = type;
    int i = 0;
    for (int level : levels) {
        light.brightness[i] = level;
        light.subnet_id[i] = 1;
        light.device_id[i] = 20;
        light.channel[i] = i + 1;
        ++i;
    }
    std::strcpy(light.light_remark, type == LightTypeColor ? "Living room ceiling" : "Kitchen strip");
    return light;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    g_output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QPalette palette = app.palette();
    palette.setColor(QPalette::Window, pageBackgroundColor());
    app.setPalette(palette);

    MyDialog page;
    auto *grid = new QGridLayout(&page);
    grid->setSpacing(20);
    auto *brightness = new LightSliderCtrl(false);
    auto *temperature = new LightSliderCtrl(true);
    grid->addWidget(brightness, 0, 0, 1, 4);
    grid->addWidget(temperature, 1, 0, 1, 4);
    auto *swatch = new ColorLabel;
    swatch->setColor(QColor(255, 0, 127));
    auto *counter = new ColorLabel;
    counter->setColor(QColor(227, 81, 81));
    counter->setText(QStringLiteral("12"));
    grid->addWidget(swatch, 2, 0);
    grid->addWidget(counter, 2, 1);
    grid->addWidget(new ModeSpeedItem(ModeSpeedKindMode, AcModeHeat, QString()), 3, 0);
    grid->addWidget(new ModeSpeedItem(ModeSpeedKindFanSpeed, FanSpeedLow, QString()), 3, 1);
    // Row 4 and column 4 hold no control: they take up the spare space and keep the controls
    // together at the top left.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(4, 1);
    page.setGeometry(QApplication::primaryScreen()->geometry());
    page.show();
    brightness->setValue(37);
    temperature->setValue(30);

    // Fires once app.exec() runs, half a second in, so that the page can be drawn first. The
    // captured references stay good because main is still inside exec(). Each showDialog() blocks,
    // so the dialogs come one after another over the same page.
    QTimer::singleShot(500, [&]() {
        shoot(QStringLiteral("controls"));
        ColorSelectDlg rgb(colourLight(LightTypeMultiChannel, {100, 0, 50, 30}));
        showDialog(rgb, QStringLiteral("colorselect_rgbw"));
        ColorSelectDlg hsb(colourLight(LightTypeColor, {80, 80, 200}));
        showDialog(hsb, QStringLiteral("colorselect_hsb"));
        ModeSpeedSelectDlg modes;
        modes.loadItems();
        showDialog(modes, QStringLiteral("modeselect"));
        ModeSpeedSelectDlg speeds;
        speeds.kind = ModeSpeedKindFanSpeed;
        speeds.loadItems();
        showDialog(speeds, QStringLiteral("speedselect"));
        IconStyleDlg style;
        showDialog(style, QStringLiteral("iconstyle"));
        IconSelectDlg lights;
        lights.iconKind = 3;
        lights.loadIcons();
        showDialog(lights, QStringLiteral("iconselect_lights"));
        IconSelectDlg rooms;
        rooms.loadIcons();
        showDialog(rooms, QStringLiteral("iconselect_rooms"));
        // The page stays open behind all the dialogs; closing it leaves no window, and by Qt's
        // default app.exec() then returns.
        page.close();
    });
    return app.exec();
}
