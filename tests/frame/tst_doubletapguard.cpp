// The second press of a double tap whose first tap closed a dialog (or a drop-down list)
// goes nowhere, for each kind of dialog a tap closes, and so does its rest; so does one
// that lands in the dialog the first tap opened. A press after the double-click interval,
// or past a finger's reach from the first, or after a dialog that no tap closed, goes on.
// The taps go the window system's way (QtTest's pointer on a window) with timestamps of the
// test's choosing, so the machine's speed plays no part.

#include "core/globals.h"
#include "frame/doubletapguard.h"
#include "frame/networkstyledlg.h"
#include "frame/networkstyleitem.h"
#include "frame/projectselectdlg.h"
#include "frame/projectselectitem.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "storage/projectlist.h"
#include "tests/support/modaldialog.h"
#include "tests/support/windowtap.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Each tap pair of a case lies far past the last on the events' clock.
int nextTime()
{
    static int clock = 1000000;
    clock += 100000;
    return clock;
}

// ms from press to press: a number, "interval-1" or "interval" (the system's double-click interval).
int gapOf(const QString &gap)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    return gap == QLatin1String("interval") ? interval : gap == QLatin1String("interval-1") ? interval - 1 : gap.toInt();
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

// Counts the mouse events a widget gets.
class EventCount : public QObject
{
public:
    EventCount(QWidget *watched, QMap<QEvent::Type, int> *seen)
        : m_watched(watched)
        , m_seen(seen)
    {
        watched->installEventFilter(this);
    }
    ~EventCount() override { m_watched->removeEventFilter(this); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            ++(*m_seen)[event->type()];
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_watched;
    QMap<QEvent::Type, int> *m_seen;
};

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

    // A question shown over the window beneath and closed by a tap on its Ok at `at`; where the tap was.
    QPoint closeQuestionByTap(int at)
    {
        std::unique_ptr<QDialog> shown(kindNamed(QStringLiteral("question's Ok"))->make(&m_beneath));
        QPoint point;
        whenModal<QDialog>([&](QDialog *open) {
            QWidget *closer = open->findChild<QtMaterialFlatButton *>(QStringLiteral("ok"));
            point = closer->mapToGlobal(closer->rect().center());
            tapAt(point, at);
        });
        shown->exec();
        return point;
    }

    // The combo box's list opened over the window beneath, and its second entry chosen by a
    // tap at `at`; `point` is where the tap was.
    void chooseByTap(QtMaterialComboBox &combo, int at, QPoint &point)
    {
        combo.setEditable(false);
        combo.addItems({QStringLiteral("general message"), QStringLiteral("alarm message"), QStringLiteral("notice")});
        combo.setGeometry(100, 100, 300, 40);
        combo.show();
        combo.showPopup();
        QAbstractItemView *list = combo.view();
        QTRY_VERIFY(list->isVisible());
        const QRect entry = list->visualRect(list->model()->index(1, 0));
        point = list->viewport()->mapToGlobal(entry.center());
        QVERIFY(!combo.geometry().contains(m_beneath.mapFromGlobal(point)));
        tapAt(point, at);
        QTRY_VERIFY(!list->window()->isVisible());
        QCOMPARE(combo.currentIndex(), 1);
    }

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
        QTest::addColumn<QString>("closedBy");  // "tap" on the closer, "Escape", or "Escape after a press" on the dialog
        QTest::addColumn<QString>("gap");       // ms from press to press: a number, "interval-1" or "interval"
        QTest::addColumn<QString>("where");     // of the second press: see secondPoint()
        QTest::addColumn<bool>("withinLoop");   // the second press comes before the dialog's exec() returns
        QTest::addColumn<bool>("reaches");      // the window beneath gets it
        // The reporter's double tap, 120 ms apart, on each kind of dialog a tap closes.
        for (const Kind &kind : kinds())
            QTest::newRow(kind.name) << kind.name << "tap" << "120" << "at the first" << false << false;
        // The second press may come while the closed dialog's loop still runs.
        QTest::newRow("within the dialog's loop") << "project choice" << "tap" << "120" << "at the first" << true << false;
        // The last moment of the system's double click still makes one.
        QTest::newRow("just within the interval") << "project choice" << "tap" << "interval-1" << "at the first" << false << false;
        // From the interval on, a tap is one of its own.
        QTest::newRow("at the interval") << "question's Ok" << "tap" << "interval" << "at the first" << false << true;
        // A finger lands a little off: the system's double-click distance each way is one tap's place.
        QTest::newRow("within the double-click distance") << "question's Cancel" << "tap" << "120" << "within the distance" << false << false;
        // A pixel past a finger's reach is a tap of its own, though it lands where the dialog lay.
        QTest::newRow("past a finger's reach") << "question's Cancel" << "tap" << "120" << "past the reach" << false << true;
        // A row 400 px from the question's Cancel was eaten: the whole of where the dialog lay armed the guard.
        QTest::newRow("far off, where the dialog lay") << "question's Cancel" << "tap" << "120" << "far within the dialog" << false << true;
        // Beside where the dialog lay, a press is meant for what lies there.
        QTest::newRow("beside the dialog") << "project choice" << "tap" << "120" << "beside the dialog" << false << true;
        // A clock that goes back makes no double tap: the press is one of its own.
        QTest::newRow("a timestamp going back") << "question's Ok" << "tap" << "-50" << "at the first" << false << true;
        // No tap closed the dialog: the press beneath follows the one that went there before it opened.
        QTest::newRow("closed by the keyboard") << "question's Ok" << "Escape" << "120" << "at the first" << false << true;
        // A press on the dialog that closed nothing, then Escape: the keyboard closed it, and arms nothing.
        QTest::newRow("closed by the keyboard after a press on it") << "question's Ok" << "Escape after a press" << "120" << "at the first" << false << true;
    }

    void secondPress()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, closedBy);
        QFETCH(QString, gap);
        QFETCH(QString, where);
        QFETCH(bool, withinLoop);
        QFETCH(bool, reaches);
        const Kind *kind = kindNamed(dialog);
        QVERIFY(kind);
        const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
        const int reach = DoubleTapGuard::reach(m_beneath.screen(), false);
        const int gapMs = gapOf(gap);
        const int at = nextTime();
        std::unique_ptr<QDialog> shown(kind->make(&m_beneath));

        QPoint first;
        QPoint second;
        const auto aim = [&](QDialog *open) {
            QWidget *closer = kind->closer(open);
            QVERIFY(closer);
            const QRect lay = open->frameGeometry();
            first = closedBy == QLatin1String("Escape after a press") ? lay.center()
                                                                    : closer->mapToGlobal(closer->rect().center());
            if (where == QLatin1String("within the distance"))
                second = first + QPoint(distance, -distance);
            else if (where == QLatin1String("past the reach"))
                second = first + QPoint(reach + 1, 0);
            else if (where == QLatin1String("far within the dialog"))
                second = lay.topLeft() + QPoint(10, 10);
            else if (where == QLatin1String("beside the dialog"))
                second = QPoint(lay.left() - 30, first.y());
            else
                second = first;
            QVERIFY(m_beneath.geometry().contains(second));
        };
        if (closedBy == QLatin1String("Escape")) {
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
                if (closedBy != QLatin1String("Escape")) {
                    aim(open);
                    tapAt(first, at - 200);
                }
                QTest::keyClick(open, Qt::Key_Escape);
            }
            QVERIFY(!open->isVisible());
            if (withinLoop)
                tapAt(second, at + gapMs);
        });
        if (closedBy == QLatin1String("Escape"))
            clicks = 0;
        shown->exec();
        if (!withinLoop)
            tapAt(second, at + gapMs);
        disconnect(counted);
        QCOMPARE(clicks, reaches ? 1 : 0);
    }

    // The rest of a press that goes nowhere goes nowhere too: its double click, its drag and
    // its release would otherwise reach the widget beneath as a press it never had.
    void restOfSecondPress()
    {
        const int at = nextTime();
        const QPoint point = closeQuestionByTap(at);
        QWindow *window = m_beneath.windowHandle();
        const QPoint local = window->mapFromGlobal(point);
        QMap<QEvent::Type, int> seen;
        EventCount counter(m_button, &seen);
        QTest::lastMouseTimestamp = at + 119;
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, local);
        QTest::lastMouseTimestamp = at + 129;
        QTest::mouseMove(window, local + QPoint(40, 0));
        QTest::lastMouseTimestamp = at + 159;
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, local + QPoint(40, 0));
        QCOMPARE(seen, (QMap<QEvent::Type, int>()));
        // The press after it is the user's again, whole.
        tapAt(point + QPoint(60, 0), at + 100000);
        QCOMPARE(seen.value(QEvent::MouseButtonPress), 1);
        QCOMPARE(seen.value(QEvent::MouseButtonRelease), 1);
    }

    void armsOnePress_data()
    {
        QTest::addColumn<bool>("elsewhereFirst");  // a press far off comes between
        // A press elsewhere ends the double tap: a tap back where the dialog closed is the user's.
        QTest::newRow("after a press elsewhere") << true;
        // The third press of a triple tap is the user's: one closing armed one press.
        QTest::newRow("a third press") << false;
    }

    // One closing arms the next press only.
    void armsOnePress()
    {
        QFETCH(bool, elsewhereFirst);
        const int at = nextTime();
        const QPoint point = closeQuestionByTap(at);
        int clicks = 0;
        const QMetaObject::Connection counted =
            connect(m_button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        if (elsewhereFirst) {
            tapAt(QPoint(5, 5), at + 60);
            QCOMPARE(clicks, 1);
        } else {
            tapAt(point, at + 60);
            QCOMPARE(clicks, 0);
        }
        tapAt(point, at + 120);
        disconnect(counted);
        QCOMPARE(clicks, elsewhereFirst ? 2 : 1);
    }

    void openedByTap_data()
    {
        QTest::addColumn<QString>("gap");
        QTest::addColumn<bool>("reaches");  // the dialog's button gets the second press
        // The second tap of a double tap on a colour swatch picked a colour in the dialog it opened.
        QTest::newRow("a double tap") << "120" << false;
        // After the interval a tap in the dialog is the user's.
        QTest::newRow("at the interval") << "interval" << true;
    }

    // A dialog that a tap opens takes no press of the same double tap.
    void openedByTap()
    {
        QFETCH(QString, gap);
        QFETCH(bool, reaches);
        const int gapMs = gapOf(gap);
        const int at = nextTime();
        const QPoint point = m_beneath.mapToGlobal(QPoint(500, 350));
        int inDialog = 0;
        QDialog opened(&m_beneath);
        auto *inside = new QPushButton(QStringLiteral("in the dialog"), &opened);
        connect(inside, &QPushButton::clicked, this, [&inDialog] { ++inDialog; });
        const QMetaObject::Connection opener = connect(m_button, &QPushButton::clicked, this, [&] {
            // The dialog lies over the tap, as a colour ring over its swatch.
            opened.setGeometry(QRect(point - QPoint(150, 100), QSize(300, 200)));
            inside->setGeometry(opened.rect());
            whenModal<QDialog>([&](QDialog *open) {
                tapAt(point, at + gapMs);
                open->reject();
            });
            opened.exec();
        });
        tapAt(point, at);
        disconnect(opener);
        QCOMPARE(inDialog, reaches ? 1 : 0);
    }

    void dropDown_data()
    {
        QTest::addColumn<QString>("gap");
        QTest::addColumn<bool>("reaches");  // the button beneath the list gets the second press
        // Choosing an entry by a double tap opened the drop-down that lay beneath the list.
        QTest::newRow("a double tap on an entry") << "120" << false;
        QTest::newRow("at the interval") << "interval" << true;
    }

    // A combo box's drop-down list is guarded as a dialog is: a double tap on an entry
    // chooses it, and its second press goes nowhere.
    void dropDown()
    {
        QFETCH(QString, gap);
        QFETCH(bool, reaches);
        const int gapMs = gapOf(gap);
        QtMaterialComboBox combo(&m_beneath);
        const int at = nextTime();
        QPoint point;
        chooseByTap(combo, at, point);
        if (QTest::currentTestFailed())
            return;
        int clicks = 0;
        const QMetaObject::Connection counted =
            connect(m_button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        tapAt(point, at + gapMs);
        disconnect(counted);
        QCOMPARE(clicks, reaches ? 1 : 0);
    }

    void fingersReach_data()
    {
        QTest::addColumn<QString>("closed");  // by the first tap: "question" (its Ok) or "drop-down list" (an entry)
        QTest::addColumn<QPoint>("off");      // of the second press from the first
        QTest::addColumn<QString>("gap");     // ms from press to press: a number or "interval"
        QTest::addColumn<bool>("reaches");    // the window beneath gets the second press
        const int reach = DoubleTapGuard::reach(m_beneath.screen(), false);
        for (const char *closed : {"question", "drop-down list"}) {
            // A finger on a panel lands its second tap 5-20 px off the first; from 6 px on it
            // ticked the row or opened the list beneath, past the mouse's double-click distance.
            for (const QPoint &off : {QPoint(0, 0), QPoint(4, 4), QPoint(6, 0), QPoint(0, 8), QPoint(12, 12),
                                      QPoint(20, 0), QPoint(0, 20)})
                QTest::addRow("%s, %d,%d px off", closed, off.x(), off.y()) << closed << off << "120" << false;
            // A pixel past a finger's reach, a tap right after is meant for what lies there.
            QTest::addRow("%s, past the reach", closed) << closed << QPoint(reach + 1, 0) << "120" << true;
            // A tap on a neighbour 60 px on, right after, is the user's.
            QTest::addRow("%s, 60 px off", closed) << closed << QPoint(60, 0) << "120" << true;
            // Within reach but after the double-click interval, a tap is one of its own.
            QTest::addRow("%s, 6 px off after the interval", closed) << closed << QPoint(6, 0) << "interval" << true;
        }
    }

    // The second press of a finger's double tap is caught within a finger's reach of the
    // first, not only within the mouse's double-click distance.
    void fingersReach()
    {
        QFETCH(QString, closed);
        QFETCH(QPoint, off);
        QFETCH(QString, gap);
        QFETCH(bool, reaches);
        const int at = nextTime();
        std::unique_ptr<QtMaterialComboBox> combo;
        QPoint first;
        if (closed == QLatin1String("question")) {
            first = closeQuestionByTap(at);
        } else {
            combo = std::make_unique<QtMaterialComboBox>(&m_beneath);
            chooseByTap(*combo, at, first);
            if (QTest::currentTestFailed())
                return;
        }
        const QPoint second = first + off;
        QVERIFY(m_beneath.geometry().contains(second));
        QVERIFY(!combo || !combo->geometry().contains(m_beneath.mapFromGlobal(second)));
        int clicks = 0;
        const QMetaObject::Connection counted =
            connect(m_button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        tapAt(second, at + gapOf(gap));
        disconnect(counted);
        QCOMPARE(clicks, reaches ? 1 : 0);
    }
};

QTEST_MAIN(TestDoubleTapGuard)
#include "tst_doubletapguard.moc"
