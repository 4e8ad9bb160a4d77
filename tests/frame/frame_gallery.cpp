// Shows the main window with stand-in pages built from the shared controls, and
// each dialog over it, saving a screenshot of the screen for each:
// frame_gallery <output folder> (run under Xvfb at 1920x1080).
#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "frame/detailitem.h"
#include "frame/mainwindow.h"
#include "frame/networkstyledlg.h"
#include "frame/projectselectdlg.h"
#include "frame/refreshingctrl.h"
#include "frame/settingitem.h"
#include "frame/sliderctrl.h"
#include "frame/unlockdlg.h"
#include "frame/zelmessagebox.h"
#include "storage/projectlist.h"
#include "tests/support/projectdatabase.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Filled once at the start of main, before any timer can fire, because the screenshots are taken
// from timer callbacks that receive only a picture name.
QString g_output;

void shoot(const QString &name)
{
    saveScreenshot(g_output, name);
}

// A page of category tiles, as the Home page will show them.
class TilesPage : public MyDialog
{
public:
    TilesPage(const QString &id, const QString &name, QWidget *parent)
        : MyDialog(id, name, parent)
    {
        auto *grid = new QGridLayout(this);
        grid->setSpacing(20);
        const QStringList names{"Lighting", "AC", "Floor Heat", "Security", "Energy Meter", "Moods"};
        for (int i = 0; i < names.size(); ++i) {
            grid->addWidget(new SettingItem(names[i], QStringLiteral(":/myImages/png/icon-remote-settings.png"), 64, 64,
                                            192, 192),
                            0, i);
        }
        // The tiles fill row 0, columns 0 to 5, so column 6 and row 1 are empty. Giving the
        // stretch to those two keeps the tiles packed at the top left instead of spread over the
        // page.
        grid->setColumnStretch(names.size(), 1);
        grid->setRowStretch(1, 1);
    }
};

// A list page with its refresh line, channel rows and a slider.
class ListPage : public MyDialog
{
public:
    ListPage(const QString &id, const QString &name, QWidget *parent)
        : MyDialog(id, name, parent)
    {
        auto *column = new QVBoxLayout(this);
        auto *line = new RefreshingCtrl(this);
        column->addWidget(line);
        for (int i = 1; i <= 3; ++i)
            column->addWidget(new DetailItem(QStringLiteral("AC Schedule"), QStringLiteral("AC %1").arg(i), 1, 20, i));
        auto *slider = new SliderCtrl(this);
        slider->setRange(16, 30);
        slider->setValue(24);
        column->addWidget(slider);
        column->addStretch(1);
        // The zero timer waits for the event loop, so the refresh starts after this constructor
        // has returned. With the line as context, the call is dropped if the line is deleted
        // first.
        QTimer::singleShot(0, line, [line]() { line->startRefresh(QStringLiteral("gallery")); });
    }
};

// exec() blocks in its own event loop, so the shot has to be scheduled before it. After 700 ms the
// timer saves the screen and rejects the dialog, which lets exec() return to the caller.
template <class Dialog>
void showDialog(Dialog &dialog, const QString &name)
{
    QTimer::singleShot(700, &dialog, [&dialog, name]() {
        shoot(name);
        dialog.reject();
    });
    dialog.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    g_output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // A throwaway data folder, removed when main returns, so a run starts from a new project list
    // holding the added Office project.
    QTemporaryDir appDir;
    g_appDirPath = appDir.path();
    QDir().mkpath(g_appDirPath + QStringLiteral("/database"));
    createProjectXml();
    addProject(QStringLiteral("Office"));
    openFreshProjectDatabase();

    MainWindow::setPageTable({{PageId::Home, &createPage<TilesPage>}, {PageId::Rooms, &createPage<ListPage>}});
    MainWindow window;
    // The callbacks capture by reference, which holds because main's locals live until app.exec()
    // returns.
    QTimer::singleShot(500, [&]() {
        shoot(QStringLiteral("home"));
        emit g_broadcastSocket.signalsPageIdChanged(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
        emit g_broadcastSocket.signalsInformation(QStringLiteral("Failed to connect cloud server"));
        QTimer::singleShot(300, [&]() {
            shoot(QStringLiteral("page"));
            ZELMessageBox box(QStringLiteral("Illegally formatted databases,the database will be formatted!"), 450,
                              160, 2);
            // Each call returns only once its dialog is closed, so the dialogs appear one at a
            // time. The four take about 4 x 700 = 2800 ms.
            showDialog(box, QStringLiteral("messagebox"));
            UnlockDlg unlock;
            showDialog(unlock, QStringLiteral("unlock"));
            NetworkStyleDlg style;
            // Set before loadItems(), which builds the rows and marks the style in use.
            style.netStyle = NetStyleCloudServer;
            style.loadItems();
            showDialog(style, QStringLiteral("networkstyle"));
            ProjectSelectDlg projects;
            projects.loadProjects();
            showDialog(projects, QStringLiteral("projectselect"));
            // By default Qt quits when the last visible window closes, and that ends app.exec().
            window.close();
        });
    });
    return app.exec();
}
