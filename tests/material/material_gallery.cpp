// Shows the widgets of the set on the application's background and saves a
// screenshot: material_gallery [output.png]
#include "material/qprogressindicator.h"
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

#include <QApplication>
#include <QGridLayout>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QWidget* column(QWidget* parent, const QString& title)
{
    auto* box = new QtMaterialGroupBox(title, parent);
    box->setStyleSheet(QStringLiteral("QGroupBox{border:1px solid #3d5366; margin-top: 24px; padding: 8px;}"));
    new QVBoxLayout(box);
    return box;
}

void add(QWidget* box, QWidget* widget)
{
    box->layout()->addWidget(widget);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery.png");

    // The application's background; widgets with style sheets take their
    // palette from the application, not from their parents.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(38, 52, 64));
    QApplication::setPalette(palette);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Material gallery"));
    auto* grid = new QGridLayout(&window);
    grid->setSpacing(20);

    QWidget* labels = column(&window, QStringLiteral("Labels"));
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
    auto* disabled = new QtMaterialIconButton(QtMaterialTheme::icon(QStringLiteral("navigation"), QStringLiteral("close")));
    disabled->setEnabled(false);
    iconRow->addWidget(close);
    iconRow->addWidget(remove);
    iconRow->addWidget(disabled);
    iconRow->addStretch();
    add(labels, icons);
    grid->addWidget(labels, 0, 0);

    QWidget* checks = column(&window, QStringLiteral("Check boxes and radio buttons"));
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
    date->setDateTime(QDateTime(QDate(2024, 5, 17), QTime(8, 30)));
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm"));
    add(inputs, date);
    auto* spinner = new QProgressIndicator;
    spinner->setColor(Qt::white);
    spinner->setDisplayedWhenStopped(true);
    add(inputs, spinner);
    grid->addWidget(inputs, 0, 2);

    auto* tabs = new QtMaterialTabs;
    const char* categories[][2] = {{"lighting", "Lighting"}, {"ac", "AC"}, {"floorheat", "Floor Heat"},
                                   {"security", "Security"}, {"moods", "Moods"}};
    for (const auto& category : categories)
        tabs->addTab(QStringLiteral(":/myImages/png/edit_room/icon-room-%1.png").arg(QLatin1String(category[0])),
                     QString::fromLatin1(category[1]));
    tabs->setCurrentTab(1);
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
    content->setStyleSheet(QStringLiteral("QGroupBox{border:none;}"));
    auto* contentLayout = new QVBoxLayout(content);
    for (int i = 1; i <= 30; ++i)
        contentLayout->addWidget(new QtMaterialLabel(QStringLiteral("Canvas row %1").arg(i)));
    canvas->setWidget(content);
    canvas->setWidgetResizable(true);
    canvas->setMinimumHeight(220);
    grid->addWidget(canvas, 2, 2);

    auto* snackbar = new QtMaterialSnackbar;
    snackbar->setParent(&window);
    snackbar->setAutoHideDuration(5000);

    window.resize(1400, 1000);
    window.show();

    // Scroll a little so the bar fades in, then take the picture.
    QTimer::singleShot(100, [canvas, snackbar]() {
        canvas->verticalScrollBar()->setValue(60);
        snackbar->addMessage(QStringLiteral("Refresh Successfully"));
    });
    QTimer::singleShot(900, [&window, output]() {
        window.grab().save(output);
        QApplication::quit();
    });
    return app.exec();
}
