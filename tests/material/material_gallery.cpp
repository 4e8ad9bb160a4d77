// Shows the widgets of the set on the application's background and saves a
// screenshot: material_gallery [output.png]
#include "material/qprogressindicator.h"
#include "material/qtmaterialappbar.h"
#include "material/qtmaterialautocomplete.h"
#include "material/qtmaterialavatar.h"
#include "material/qtmaterialbadge.h"
#include "material/qtmaterialbuttonlist.h"
#include "material/qtmaterialcircularprogress.h"
#include "material/qtmaterialdialog.h"
#include "material/qtmaterialdrawer.h"
#include "material/qtmaterialfloatingactionbutton.h"
#include "material/qtmaterializerlabel.h"
#include "material/qtmaterialpaper.h"
#include "material/qtmaterialprogress.h"
#include "material/qtmaterialslidelayout.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialswitch.h"
#include "material/qtmaterialsystembar.h"
#include "material/qtmaterialtextfield.h"
#include "material/qtmaterialwidget.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialdatetimeedit.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialradiobutton.h"
#include "material/qtmaterialslider.h"
#include "material/qtmaterialsnackbar.h"
#include "material/qtmaterialtabs.h"
#include "material/qtmaterialtheme.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QtTest>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Returns an empty titled box as a plain QWidget whose layout add() later fills through layout().
// The parent owns the box, but the caller still has to place it in the grid.
QWidget* column(QWidget* parent, const QString& title)
{
    auto* box = new QtMaterialGroupBox(title, parent);
    // The type selector also matches subclasses of QGroupBox, so it reaches QtMaterialGroupBox and
    // any group box placed inside this one.
    box->setStyleSheet(QStringLiteral("QGroupBox{border:1px solid #3d5366; margin-top: 24px; padding: 8px;}"));
    // Constructing the layout with the box as parent installs it there, so no pointer is kept.
    // Without this line layout() would be null and add() would crash.
    new QVBoxLayout(box);
    return box;
}

// The box must already have a layout, as column() gives it. Adding the widget reparents it to the
// box, so callers can create widgets without a parent and leave their deletion to the box.
void add(QWidget* box, QWidget* widget)
{
    box->layout()->addWidget(widget);
}

// Lays the widgets out side by side in a holder that takes them over as children. The holder
// itself has no parent yet, so the caller must add it to a column, which then owns it.
QWidget* row(const QList<QWidget*>& widgets)
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    // Without its own margins the holder lines up with the widgets added to the column directly.
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    // The stretch takes the spare width, so the widgets stay together at the left instead of
    // spreading out.
    layout->addStretch();
    return holder;
}

// Shortens the theme lookup for plain literals; both strings are read as Latin-1.
QIcon icon(const char* category, const char* name)
{
    return QtMaterialTheme::icon(QLatin1String(category), QLatin1String(name));
}

// A picture for the image avatar: a diagonal gradient.
QImage portrait()
{
    // A new QImage holds uninitialised pixels. That does no harm here because the fillRect below
    // covers the whole rectangle with opaque colours.
    QImage image(80, 80, QImage::Format_ARGB32);
    QPainter painter(&image);
    // The gradient runs from corner to corner, so a pixel's colour depends on x + y. At the centre
    // (40, 40) it is halfway: red (255 + 233) / 2 = 244, green (152 + 30) / 2 = 91.
    QLinearGradient gradient(0, 0, 80, 80);
    gradient.setColorAt(0, QColor("#ff9800"));
    gradient.setColorAt(1, QColor("#e91e63"));
    painter.fillRect(image.rect(), gradient);
    return image;
}

// A small "screen" on the theme's canvas, for the widgets that cover their parent.
QtMaterialWidget* screen(QWidget* parent, const QString& title)
{
    auto* area = new QtMaterialWidget(parent);
    // The covering widgets take their room from this area, which would otherwise shrink to little
    // more than the bar.
    area->setMinimumSize(420, 300);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    // The bar has to stay the first item of the layout: main() finds it again with itemAt(0).
    auto* bar = new QtMaterialAppBar(title);
    bar->setIconSize(32, 32);
    layout->addWidget(bar);
    // Keeps the bar at the top and leaves the rest of the screen empty for what will cover it.
    layout->addStretch();
    return area;
}

} // namespace

// Builds the whole window first, then lets two timers started before the event loop open the
// transient widgets and take the picture. The grid has three rows: columns 0 to 2 hold the smaller
// groups, and columns 3 to 5 each hold one group spanning all three rows.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery.png");

    // The application's background; widgets with style sheets take their
    // palette from the application, not from their parents.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(38, 52, 64));
    // palette() returned a copy, so the new colour has no effect until it is set back here.
    QApplication::setPalette(palette);

    // Lives on the stack after the application object, so it is destroyed before it, together with
    // the child widgets it owns.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Material gallery"));
    auto* grid = new QGridLayout(&window);
    grid->setSpacing(12);

    QWidget* labels = column(&window, QStringLiteral("Labels"));
    // The slot number is both printed in the text and passed to the label, so the picture tells
    // which font is which.
    for (int slot : {4, 5, 8, 12}) {
        auto* label = new QtMaterialLabel(QStringLiteral("Font slot %1").arg(slot), slot);
        add(labels, label);
    }
    auto* red = new QtMaterialLabel(QStringLiteral("setColor(red)"));
    red->setColor(Qt::red);
    add(labels, red);
    auto* icons = new QWidget;
    auto* iconRow = new QHBoxLayout(icons);
    auto* close = new QtMaterialIconButton(QtMaterialTheme::icon(QStringLiteral("navigation"), QStringLiteral("close")));
    close->setColor(Qt::white);
    auto* remove = new QtMaterialIconButton(QtMaterialTheme::icon(QStringLiteral("navigation"), QStringLiteral("close")));
    remove->setColor(Qt::red);
    // The same icon a third time, to compare the disabled look with the two colours set above.
    auto* disabled = new QtMaterialIconButton(QtMaterialTheme::icon(QStringLiteral("navigation"), QStringLiteral("close")));
    disabled->setEnabled(false);
    iconRow->addWidget(close);
    iconRow->addWidget(remove);
    iconRow->addWidget(disabled);
    iconRow->addStretch();
    add(labels, icons);
    grid->addWidget(labels, 0, 0);

    QWidget* checks = column(&window, QStringLiteral("Checks and radios"));
    add(checks, new QtMaterialCheckBox(QStringLiteral("Unchecked")));
    auto* checked = new QtMaterialCheckBox(QStringLiteral("Checked"));
    checked->setChecked(true);
    add(checks, checked);
    auto* disabledChecked = new QtMaterialCheckBox(QStringLiteral("Disabled, checked"));
    disabledChecked->setChecked(true);
    disabledChecked->setEnabled(false);
    add(checks, disabledChecked);
    auto* before = new QtMaterialCheckBox(QStringLiteral("Label before icon"));
    before->setLabelPosition(QtMaterialCheckable::LabelBeforeIcon);
    before->setChecked(true);
    add(checks, before);
    auto* radios = new QWidget;
    auto* radioRow = new QVBoxLayout(radios);
    auto* first = new QtMaterialRadioButton(QStringLiteral("Local network"));
    auto* second = new QtMaterialRadioButton(QStringLiteral("Cloud server"));
    radioRow->addWidget(first);
    radioRow->addWidget(second);
    second->setChecked(true);
    add(checks, radios);
    grid->addWidget(checks, 0, 1);

    QWidget* inputs = column(&window, QStringLiteral("Inputs"));
    add(inputs, new QtMaterialLineEdit(QStringLiteral("Living room")));
    auto* combo = new QtMaterialComboBox;
    combo->addItems({QStringLiteral("Ground floor"), QStringLiteral("First floor")});
    combo->setEditable(false);
    add(inputs, combo);
    auto* date = new QtMaterialDateTimeEdit;
    // A fixed moment keeps this field the same from one screenshot to the next; with the format
    // below it reads 2024-05-17 08:30.
    date->setDateTime(QDateTime(QDate(2024, 5, 17), QTime(8, 30)));
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm"));
    add(inputs, date);
    auto* spinner = new QProgressIndicator;
    spinner->setColor(Qt::white);
    // Nothing here starts the spinner, so it has to be told to show itself while stopped.
    spinner->setDisplayedWhenStopped(true);
    add(inputs, spinner);
    grid->addWidget(inputs, 0, 2);

    auto* tabs = new QtMaterialTabs;
    // Each pair is the variable part of an icon's resource path and the tab's caption. The pair
    // "ac", "AC" gives :/myImages/png/edit_room/icon-room-ac.png with the caption AC, so a new
    // entry needs a matching picture in the resources.
    const char* categories[][2] = {{"lighting", "Lighting"}, {"ac", "AC"}, {"floorheat", "Floor Heat"},
                                   {"security", "Security"}, {"moods", "Moods"}};
    for (const auto& category : categories)
        tabs->addTab(QStringLiteral(":/myImages/png/edit_room/icon-room-%1.png").arg(QLatin1String(category[0])),
                     QString::fromLatin1(category[1]));
    tabs->setCurrentTab(1);
    // Row 1, one row high and three columns wide, so the tabs run across the groups above and
    // below them.
    grid->addWidget(tabs, 1, 0, 1, 3);

    QWidget* buttons = column(&window, QStringLiteral("Flat buttons"));
    add(buttons, new QtMaterialFlatButton(QStringLiteral("Ok"), 7));
    add(buttons, new QtMaterialFlatButton(QStringLiteral("Cancel"), 5));
    auto* danger = new QtMaterialFlatButton(QStringLiteral("Delete"), 7);
    danger->setBackgroundColor(QColor("#e35151"));
    add(buttons, danger);
    add(buttons, new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("save")),
                                          QStringLiteral("Save"), 7));
    auto* off = new QtMaterialFlatButton(QStringLiteral("Disabled"), 7);
    off->setEnabled(false);
    add(buttons, off);
    grid->addWidget(buttons, 2, 0);

    QWidget* sliders = column(&window, QStringLiteral("Sliders"));
    add(sliders, new QtMaterialSlider);
    auto* warm = new QtMaterialSlider;
    warm->setValue(40);
    add(sliders, warm);
    auto* frozen = new QtMaterialSlider;
    frozen->setValue(60);
    frozen->setEnabled(false);
    add(sliders, frozen);
    grid->addWidget(sliders, 2, 1);

    auto* canvas = new QtMaterialCanvas;
    auto* content = new QtMaterialGroupBox(QString());
    // Its own style sheet removes the frame, so the rows appear directly on the canvas.
    content->setStyleSheet(QStringLiteral("QGroupBox{border:none;}"));
    auto* contentLayout = new QVBoxLayout(content);
    // Thirty rows give the canvas something to scroll; the first timer moves its bar to 60.
    for (int i = 1; i <= 30; ++i)
        contentLayout->addWidget(new QtMaterialLabel(QStringLiteral("Canvas row %1").arg(i)));
    canvas->setWidget(content);
    canvas->setWidgetResizable(true);
    canvas->setMinimumHeight(220);
    grid->addWidget(canvas, 2, 2);

    // The rest of the set: text fields, switches, progress, marks and lists.
    QWidget* fields = column(&window, QStringLiteral("Fields and switches"));
    // Labels at 11 points fit the fields of this page.
    auto* name = new QtMaterialTextField;
    name->setLabelText(QStringLiteral("Room name"));
    name->setLabelFontSize(11);
    name->setMinimumHeight(56);
    name->setText(QStringLiteral("Kitchen"));
    add(fields, name);
    // Set up like the field above but left without text, to show the label of an empty field
    // beside that of a filled one.
    auto* empty = new QtMaterialTextField;
    empty->setLabelText(QStringLiteral("Floor"));
    empty->setLabelFontSize(11);
    empty->setMinimumHeight(56);
    add(fields, empty);
    auto* lineless = new QtMaterialTextField;
    lineless->setText(QStringLiteral("Disabled field"));
    lineless->setEnabled(false);
    add(fields, lineless);
    auto* search = new QtMaterialAutoComplete;
    search->setLabelText(QStringLiteral("Find a room"));
    search->setLabelFontSize(11);
    // The first timer types "room" into this field. Three of the five entries contain it: Living
    // room, Bedroom and Bathroom.
    search->setDataSource({QStringLiteral("Living room"), QStringLiteral("Bedroom"), QStringLiteral("Bathroom"),
                           QStringLiteral("Kitchen"), QStringLiteral("Garage")});
    search->setMinimumHeight(56);
    add(fields, search);
    // Room for the drop-down under the field.
    qobject_cast<QVBoxLayout*>(fields->layout())->addSpacing(270);
    auto* dimmer = new QtMaterialSwitch;
    dimmer->setText(QStringLiteral("Night mode"));
    dimmer->setTextColor(Qt::white);
    add(fields, dimmer);
    auto* heating = new QtMaterialSwitch;
    heating->setText(QStringLiteral("Floor heating"));
    heating->setChecked(true);
    heating->setTextColor(Qt::white);
    add(fields, heating);
    auto* locked = new QtMaterialSwitch;
    locked->setText(QStringLiteral("Disabled"));
    locked->setEnabled(false);
    locked->setTextColor(Qt::white);
    add(fields, locked);
    auto* plain = new QLabel(QStringLiteral("Materialized QLabel"));
    // What goes into the column is the widget that materializeLabel() returns, so keep using its
    // result rather than the pointer passed in.
    add(fields, materializeLabel(plain));
    auto* clock = new QtMaterialSystemBar;
    add(fields, clock);
    // layout() returns a plain QLayout, which has no addStretch(). The cast holds because column()
    // installs a QVBoxLayout.
    qobject_cast<QVBoxLayout*>(fields->layout())->addStretch();
    grid->addWidget(fields, 0, 3, 3, 1);

    QWidget* marks = column(&window, QStringLiteral("Progress and marks"));
    // Three variants side by side: this one keeps its initial progress type, the next shows a
    // fixed value of 65, and the last is disabled.
    auto* spin = new QtMaterialCircularProgress;
    spin->setSize(48);
    auto* arc = new QtMaterialCircularProgress;
    arc->setSize(48);
    arc->setProgressType(Material::DeterminateProgress);
    arc->setValue(65);
    arc->setColor(QColor("#ff9800"));
    auto* crossed = new QtMaterialCircularProgress;
    crossed->setSize(48);
    crossed->setEnabled(false);
    add(marks, row({spin, arc, crossed}));
    auto* sliding = new QtMaterialProgress;
    add(marks, sliding);
    auto* linear = new QtMaterialProgress;
    linear->setProgressType(Material::DeterminateProgress);
    linear->setValue(40);
    add(marks, linear);
    // The avatars cover the three kinds of content, a letter, an icon and an image, and then a
    // disabled letter.
    auto* letter = new QtMaterialAvatar(QChar('K'));
    auto* pictured = new QtMaterialAvatar(icon("content", "add"));
    pictured->setBackgroundColor(QColor("#ff9800"));
    auto* photo = new QtMaterialAvatar(portrait());
    photo->setSize(56);
    auto* grey = new QtMaterialAvatar(QChar('D'));
    grey->setEnabled(false);
    auto* bell = new QtMaterialIconButton(icon("content", "save"));
    bell->setColor(Qt::white);
    bell->setIconSize(QSize(40, 40));
    // At this minimum size a 40 pixel icon leaves (56 - 40) / 2 = 8 pixels on each side.
    bell->setMinimumSize(56, 56);
    // The badge is attached to the button through its constructor, so it is not listed in the row
    // below.
    auto* count = new QtMaterialBadge(QStringLiteral("3"), bell);
    count->setRelativePosition(14, -14);
    add(marks, row({letter, pictured, photo, grey, bell}));
    auto* rooms = new QtMaterialButtonList;
    rooms->setFont(QtMaterialStyle::instance().themeFont(8));
    rooms->addButton(icon("content", "add"), QStringLiteral("Add a room"));
    rooms->addButton(QStringLiteral("Living room"));
    rooms->addButton(QStringLiteral("Bedroom"));
    auto* sheet = new QtMaterialPaper;
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->addWidget(rooms);
    add(marks, sheet);
    qobject_cast<QVBoxLayout*>(marks->layout())->addStretch();
    grid->addWidget(marks, 0, 4, 3, 1);

    // Widgets that cover their parent: an open dialog with a floating button, an open drawer
    // and a slide layout part-way through its slide.
    QWidget* covers = column(&window, QStringLiteral("Covering widgets"));
    QtMaterialWidget* dialogScreen = screen(covers, QStringLiteral("Dialog"));
    // Relies on screen() adding the bar first. With another widget at index 0 the cast would give
    // null and this call would crash.
    qobject_cast<QtMaterialAppBar*>(dialogScreen->layout()->itemAt(0)->widget())->setNavIconType(Material::NavIconBack);
    // Belongs to the screen as its child and is not added to the screen's layout, so no pointer is
    // needed.
    new QtMaterialFloatingActionButton(icon("content", "add"), dialogScreen);
    auto* mini = new QtMaterialFloatingActionButton(icon("content", "save"), dialogScreen);
    mini->setMini(true);
    mini->setCorner(Qt::BottomLeftCorner);
    // Only built and filled here; the first timer opens it once the window is shown.
    auto* dialog = new QtMaterialDialog(dialogScreen);
    auto* dialogLayout = new QVBoxLayout;
    auto* question = new QtMaterialLabel(QStringLiteral("Delete the room?"), 5);
    question->setColor(QColor("#212121"));
    dialogLayout->addWidget(question);
    auto* dialogSwitch = new QtMaterialSwitch;
    dialogSwitch->setText(QStringLiteral("Keep its devices"));
    dialogSwitch->setChecked(true);
    dialogLayout->addWidget(dialogSwitch);
    dialogLayout->addWidget(new QtMaterialFlatButton(QStringLiteral("Delete"), 7));
    dialog->setWindowLayout(dialogLayout);
    add(covers, dialogScreen);

    QtMaterialWidget* drawerScreen = screen(covers, QStringLiteral("Drawer"));
    auto* drawerBar = qobject_cast<QtMaterialAppBar*>(drawerScreen->layout()->itemAt(0)->widget());
    drawerBar->setNavIconType(Material::NavIconMenu);
    // The bar is the parent of its actions as well, so they are deleted with it.
    drawerBar->addAction(new QAction(icon("content", "add"), QStringLiteral("Add"), drawerBar));
    drawerBar->addAction(new QAction(icon("content", "save"), QStringLiteral("Save"), drawerBar));
    auto* drawer = new QtMaterialDrawer(drawerScreen);
    drawer->setOverlayMode(true);
    drawer->setDrawerWidth(200);
    auto* drawerLayout = new QVBoxLayout;
    for (const char* entry : {"Home", "Rooms", "Moods", "Settings"}) {
        auto* item = new QtMaterialFlatButton(QLatin1String(entry), 0);
        item->setTextAlignment(Qt::AlignLeft);
        drawerLayout->addWidget(item);
    }
    drawerLayout->addStretch();
    // The layout was created without a parent and is handed over once its entries are in.
    drawer->setDrawerLayout(drawerLayout);
    add(covers, drawerScreen);

    auto* slides = new QWidget;
    slides->setMinimumHeight(90);
    auto* slideLayout = new QtMaterialSlideLayout(slides);
    // The colour string serves twice, as the page's background and as its caption, for example
    // "Slide page #3d5366".
    for (const char* colour : {"#3d5366", "#557fa3"}) {
        auto* page = new QtMaterialWidget;
        page->setBackgroundColor(QColor(QLatin1String(colour)));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(new QtMaterialLabel(QStringLiteral("Slide page %1").arg(QLatin1String(colour)), 5));
        slideLayout->addWidget(page);
    }
    slideLayout->setAnimationType(QEasingCurve::Linear);
    // The slide starts at 100 ms and the picture is taken at 900 ms, so about 800 of 2000 ms have
    // passed. With the linear curve that is 40 percent of the way. Shortening the duration to 800
    // ms or less would show a finished slide.
    slideLayout->setAnimationDuration(2000);
    add(covers, slides);
    grid->addWidget(covers, 0, 5, 3, 1);

    auto* snackbar = new QtMaterialSnackbar;
    // Placed over the window as its child, outside the grid.
    snackbar->setParent(&window);
    // Longer than the 800 ms between the message and the picture, so the message is not hidden
    // before the grab.
    snackbar->setAutoHideDuration(5000);

    window.resize(1920, 1080);
    window.show();

    // Scroll a little so the bar fades in, open the covering widgets, then take the picture.
    QTimer::singleShot(100, [canvas, snackbar, search, dialog, drawer, slideLayout]() {
        // The scroll bar limits the value to its range, so a canvas with less to scroll would stop
        // at its end.
        canvas->verticalScrollBar()->setValue(60);
        snackbar->addMessage(QStringLiteral("Refresh Successfully"));
        // QTest only sends the key events to the field here; no test run is needed for that.
        QTest::keyClicks(search, QStringLiteral("room"));
        dialog->showDialog();
        drawer->openDrawer();
        slideLayout->slideToIndex(1);
    });
    // Both timers count from nearly the same moment, which leaves about 800 ms for the bar, dialog
    // and drawer to animate. The window can be captured by reference because it outlives the event
    // loop; the path is copied.
    QTimer::singleShot(900, [&window, output]() {
        // grab() renders the window and its children into a pixmap rather than copying the screen,
        // so other windows on top do not appear. The image format follows from the suffix of the
        // output name.
        window.grab().save(output);
        // Ends the event loop, so exec() returns 0 and the program finishes without anyone closing
        // the window.
        QApplication::quit();
    });
    return app.exec();
}
