// The second press of a double tap whose first tap closed a dialog goes nowhere, for each
// kind of dialog a tap closes; a press after the double-click interval, or beside where
// the dialog lay, or after a dialog that no tap closed, goes on. The taps go the window
// system's way (QtTest's pointer on a window) with timestamps of the test's choosing, so
// the machine's speed plays no part.

#include "core/globals.h"
#include "frame/doubletapguard.h"
#include "frame/networkstyledlg.h"
#include "frame/networkstyleitem.h"
#include "frame/projectselectdlg.h"
#include "frame/projectselectitem.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "storage/projectlist.h"
#include "tests/support/modaldialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A tap at a point of the screen, pressed at `at` ms on the events' clock and released 40 ms
// later, handed to the window under the point as the window system hands a pointer's
// (QtTest's own clock set to the times first).
void tapAt(const QPoint &global, int at)
{
    const QPointer<QWindow> window = QGuiApplication::topLevelAt(global);
    QVERIFY2(window, "no window under the point");
    const QPoint local = window->mapFromGlobal(global);
    QTest::lastMouseTimestamp = at - 1;
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, local);
    QTest::lastMouseTimestamp = at + 39;
    if (window)
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, local);
}

// Each tap pair of a case lies far past the last on the events' clock.
int nextTime()
{
    static int clock = 1000000;
    clock += 100000;
    return clock;
}

// A dialog of the application over the window beneath, and the part of it a tap closes it by.
struct Kind
{
    const char *name;
    std::function<QDialog *(QWidget *beneath)> make;
    std::function<QWidget *(QDialog *shown)> closer;
};

QWidget *rowOf(QDialog *dialog, int index)
{
    QList<QWidget *> rows;
    for (QWidget *row : dialog->findChildren<QWidget *>()) {
        if (qobject_cast<ProjectSelectItem *>(row) || qobject_cast<NetworkStyleItem *>(row))
            rows << row;
    }
    std::sort(rows.begin(), rows.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    return rows.value(index);
}

const QList<Kind> &kinds()
{
    static const QList<Kind> all{
        {"project choice",
         [](QWidget *beneath) {
             auto *dialog = new ProjectSelectDlg(beneath);
             dialog->projectName = QStringLiteral("Home");
             dialog->loadProjects();
             return dialog;
         },
         [](QDialog *shown) { return rowOf(shown, 1); }},
        {"project choice's close icon",
         [](QWidget *beneath) {
             auto *dialog = new ProjectSelectDlg(beneath);
             dialog->loadProjects();
             return dialog;
         },
         [](QDialog *shown) { return shown->findChild<QtMaterialIconButton *>(); }},
        {"network style choice",
         [](QWidget *beneath) {
             auto *dialog = new NetworkStyleDlg(beneath);
             dialog->loadItems();
             return dialog;
         },
         [](QDialog *shown) { return rowOf(shown, 2); }},
        {"question's Ok",
         [](QWidget *beneath) { return new ZELMessageBox(QStringLiteral("Delete?"), 400, 200, MessageBoxOkCancel, beneath); },
         [](QDialog *shown) { return shown->findChild<QtMaterialFlatButton *>(QStringLiteral("ok")); }},
        {"question's Cancel",
         [](QWidget *beneath) { return new ZELMessageBox(QStringLiteral("Delete?"), 400, 200, MessageBoxOkCancel, beneath); },
         [](QDialog *shown) { return shown->findChild<QtMaterialFlatButton *>(QStringLiteral("cancel")); }},
        {"notice's Ok",
         [](QWidget *beneath) { return new ZELMessageBox(QStringLiteral("Saved."), 300, 160, MessageBoxOk, beneath); },
         [](QDialog *shown) { return shown->findChild<QtMaterialFlatButton *>(QStringLiteral("ok")); }},
        {"file dialog's Cancel",
         [](QWidget *beneath) {
             auto *dialog = new QFileDialog(beneath);
             dialog->setOption(QFileDialog::DontUseNativeDialog);
             dialog->resize(600, 400);
             return dialog;
         },
         [](QDialog *shown) { return shown->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel); }},
    };
    return all;
}

const Kind *kindNamed(const QString &name)
{
    for (const Kind &kind : kinds()) {
        if (name == QLatin1String(kind.name))
            return &kind;
    }
    return nullptr;
}

} // namespace

class TestDoubleTapGuard : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_appDir;
    // The window the dialogs open over, one button all over it.
    QWidget m_beneath;
    QPushButton *m_button = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_appDir.isValid());
        g_appDirPath = m_appDir.path();
        QVERIFY(QDir().mkpath(g_appDirPath + QStringLiteral("/database")));
        QVERIFY(createProjectXml());
        QVERIFY(addProject(QStringLiteral("Office")));
        DoubleTapGuard::install();
        m_beneath.setGeometry(0, 0, 1000, 700);
        m_button = new QPushButton(QStringLiteral("beneath"), &m_beneath);
        m_button->setGeometry(m_beneath.rect());
        m_beneath.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_beneath));
    }

    void secondPress_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("closedBy");  // "tap" on the closer, or "Escape"
        QTest::addColumn<QString>("gap");       // ms from press to press: a number, "interval-1" or "interval"
        QTest::addColumn<int>("beside");        // px the second press lies left of the dialog's left edge (0: at the first)
        QTest::addColumn<bool>("withinLoop");   // the second press comes before the dialog's exec() returns
        QTest::addColumn<bool>("reaches");      // the window beneath gets it
        // The reporter's double tap, 120 ms apart, on each kind of dialog a tap closes.
        for (const Kind &kind : kinds())
            QTest::newRow(kind.name) << kind.name << "tap" << "120" << 0 << false << false;
        // The second press may come while the closed dialog's loop still runs.
        QTest::newRow("within the dialog's loop") << "project choice" << "tap" << "120" << 0 << true << false;
        // The last moment of the system's double click still makes one.
        QTest::newRow("just within the interval") << "project choice" << "tap" << "interval-1" << 0 << false << false;
        // From the interval on, a tap is one of its own.
        QTest::newRow("at the interval") << "question's Ok" << "tap" << "interval" << 0 << false << true;
        // Beside where the dialog lay, a press is meant for what lies there.
        QTest::newRow("beside the dialog") << "project choice" << "tap" << "120" << 30 << false << true;
        // No tap closed the dialog: the press beneath follows the one that went there before it opened.
        QTest::newRow("closed by the keyboard") << "question's Ok" << "Escape" << "120" << 0 << false << true;
    }

    void secondPress()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, closedBy);
        QFETCH(QString, gap);
        QFETCH(int, beside);
        QFETCH(bool, withinLoop);
        QFETCH(bool, reaches);
        const Kind *kind = kindNamed(dialog);
        QVERIFY(kind);
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        const int gapMs = gap == QLatin1String("interval") ? interval
                          : gap == QLatin1String("interval-1") ? interval - 1
                                                               : gap.toInt();
        const int at = nextTime();
        std::unique_ptr<QDialog> shown(kind->make(&m_beneath));

        QPoint first;
        QPoint second;
        const auto aim = [&](QDialog *open) {
            QWidget *closer = kind->closer(open);
            QVERIFY(closer);
            first = closer->mapToGlobal(closer->rect().center());
            second = beside > 0 ? QPoint(open->frameGeometry().left() - beside, first.y()) : first;
            QVERIFY(m_beneath.geometry().contains(second));
        };
        if (closedBy != QLatin1String("tap")) {
            // Where the dialog will lie, the window beneath took the last press before it.
            shown->show();
            aim(shown.get());
            shown->hide();
            tapAt(first, at);
        }
        int clicks = 0;
        const QMetaObject::Connection counted =
            connect(m_button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        whenModal<QDialog>([&](QDialog *open) {
            if (closedBy == QLatin1String("tap")) {
                aim(open);
                tapAt(first, at);
            } else {
                QTest::keyClick(open, Qt::Key_Escape);
            }
            QVERIFY(!open->isVisible());
            if (withinLoop)
                tapAt(second, at + gapMs);
        });
        if (closedBy != QLatin1String("tap"))
            clicks = 0;
        shown->exec();
        if (!withinLoop)
            tapAt(second, at + gapMs);
        disconnect(counted);
        QCOMPARE(clicks, reaches ? 1 : 0);
    }
};

QTEST_MAIN(TestDoubleTapGuard)
#include "tst_doubletapguard.moc"
