#include "core/globals.h"
#include "core/lockpassword.h"
#include "frame/networkstyledlg.h"
#include "frame/networkstyleitem.h"
#include "frame/projectselectdlg.h"
#include "frame/projectselectitem.h"
#include "frame/unlockdlg.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialsnackbar.h"
#include "tests/support/modaldialog.h"
#include "tests/support/wheelnotches.h"
#include "storage/projectlist.h"

#include <QKeySequence>
#include <QScrollBar>
#include <QScroller>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(QDialog::DialogCode)

namespace {

template <class Item>
QList<Item *> rowsOf(QWidget *dialog)
{
    QList<Item *> rows = dialog->findChildren<Item *>();
    std::sort(rows.begin(), rows.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    return rows;
}

// The name of the project at that place of the long list.
QString listedName(int index)
{
    return index == 0 ? QStringLiteral("Home") : QStringLiteral("Project %1").arg(index);
}

// A fresh list of "Home", "Project 1" .. "Project <count - 1>", the current project at `current`.
bool listProjects(int count, int current)
{
    QStringList names;
    for (int i = 1; i < count; ++i)
        names << listedName(i);
    return createProjectXml() && addProjects(names) && setCurrentProject(listedName(current));
}

// The choice of 5,000 projects shown, the one at `current` the current project, the window active.
bool showLongChoice(ProjectSelectDlg &dialog, int current)
{
    if (!listProjects(5000, current))
        return false;
    dialog.projectName = listedName(current);
    dialog.loadProjects();
    dialog.show();
    return QTest::qWaitForWindowActive(&dialog);
}

QWidget *listViewport(const QWidget *dialog)
{
    return dialog->findChild<QtMaterialCanvas *>()->viewport();
}

// The row widget lies whole inside the list's viewport.
bool wholeInView(const QWidget *dialog, const QWidget *row)
{
    const QWidget *viewport = listViewport(dialog);
    return row && row->isVisible()
        && viewport->rect().contains(QRect(row->mapTo(viewport, QPoint(0, 0)), row->size()));
}

// The row widgets the dialog holds, once those it dropped are gone.
int rowWidgets(const QWidget *dialog)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return dialog->findChildren<ProjectSelectItem *>().size();
}

// The row that holds the keyboard's focus, whole in view; null otherwise.
ProjectSelectItem *focusedRow(const QWidget *dialog)
{
    auto *row = qobject_cast<ProjectSelectItem *>(QApplication::focusWidget());
    return row && row->window() == dialog && wholeInView(dialog, row) ? row : nullptr;
}

// A left-button drag over the list's viewport, from one point to another in steps, as a
// finger drags the canvas (without a touch screen the left button does).
void dragList(QWidget *dialog, const QPoint &from, const QPoint &to)
{
    QWidget *viewport = listViewport(dialog);
    const auto send = [viewport](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
        QWidget *under = viewport->childAt(at);
        QWidget *target = under ? under : viewport;
        QMouseEvent event(type, target->mapFrom(viewport, at), viewport->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(20);
        send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::LeftButton);
    }
    QTest::qWait(200);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

class TestChoiceDialogs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_appDir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_appDir.isValid());
        g_appDirPath = m_appDir.path();
        QVERIFY(QDir().mkpath(g_appDirPath + QStringLiteral("/database")));
    }

    void networkStyleMarks_data()
    {
        QTest::addColumn<int>("inUse");
        QTest::addColumn<int>("marked");
        QTest::newRow("local network") << 0 << 0;
        QTest::newRow("cloud server") << 1 << 1;
        QTest::newRow("DNS server") << 2 << 2;
        QTest::newRow("unknown value marks none") << 7 << -1;
    }

    // The three styles in their order, the one in use marked.
    void networkStyleMarks()
    {
        QFETCH(int, inUse);
        QFETCH(int, marked);
        NetworkStyleDlg dialog;
        dialog.netStyle = NetStyle(inUse);
        dialog.loadItems();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(400, 240));
        const QList<NetworkStyleItem *> rows = rowsOf<NetworkStyleItem>(&dialog);
        QCOMPARE(rows.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(int(rows[i]->style()), i);
            QCOMPARE(rows[i]->isSelected(), i == marked);
            QCOMPARE(rows[i]->height(), 40);
        }
    }

    void networkStyleChoice_data()
    {
        QTest::addColumn<int>("inUse");
        QTest::addColumn<int>("press"); // -1: the close icon
        QTest::addColumn<QDialog::DialogCode>("result");
        QTest::addColumn<int>("style");
        QTest::newRow("another style") << 0 << 1 << QDialog::Accepted << 1;
        QTest::newRow("the style in use") << 2 << 2 << QDialog::Accepted << 2;
        QTest::newRow("closed") << 1 << -1 << QDialog::Rejected << 1;
    }

    // The first press on a tile accepts with its style, also the one in use; closing leaves the preset.
    void networkStyleChoice()
    {
        QFETCH(int, inUse);
        QFETCH(int, press);
        QFETCH(QDialog::DialogCode, result);
        QFETCH(int, style);
        NetworkStyleDlg dialog;
        dialog.netStyle = NetStyle(inUse);
        dialog.loadItems();
        whenModal<NetworkStyleDlg>([press](NetworkStyleDlg *shown) {
            if (press < 0)
                QTest::mouseClick(shown->findChild<QtMaterialIconButton *>(), Qt::LeftButton);
            else
                QTest::mouseClick(rowsOf<NetworkStyleItem>(shown).at(press), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(result));
        QCOMPARE(int(dialog.netStyle), style);
    }

    // Every listed project is a row in file order, the current one marked; a press accepts with its name.
    void projectSelect()
    {
        QVERIFY(createProjectXml());
        QVERIFY(addProject(QStringLiteral("Office")));
        QVERIFY(addProject(QStringLiteral("Villa")));
        QVERIFY(setCurrentProject(QStringLiteral("Office")));

        ProjectSelectDlg dialog;
        dialog.projectName = QStringLiteral("Office");
        dialog.loadProjects();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QList<ProjectSelectItem *> rows = rowsOf<ProjectSelectItem>(&dialog);
        QCOMPARE(rows.size(), 3);
        QStringList names;
        for (ProjectSelectItem *row : rows) {
            names << row->projectName();
            QCOMPARE(row->isSelected(), row->projectName() == QStringLiteral("Office"));
        }
        QCOMPARE(names, (QStringList{"Home", "Office", "Villa"}));
        dialog.hide();

        whenModal<ProjectSelectDlg>([](ProjectSelectDlg *shown) {
            QTest::mouseClick(rowsOf<ProjectSelectItem>(shown).at(2), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.projectName, QStringLiteral("Villa"));
        // The dialog only reports; the current project is still the same.
        QCOMPARE(currentProjectName(), QStringLiteral("Office"));
    }

    // Closing reports nothing and changes nothing.
    void projectSelectClosed()
    {
        QVERIFY(createProjectXml());
        ProjectSelectDlg dialog;
        dialog.projectName = QStringLiteral("Home");
        dialog.loadProjects();
        QCOMPARE(rowsOf<ProjectSelectItem>(&dialog).size(), 1);
        QVERIFY(rowsOf<ProjectSelectItem>(&dialog).at(0)->isSelected());
        whenModal<ProjectSelectDlg>([](ProjectSelectDlg *shown) {
            QTest::mouseClick(shown->findChild<QtMaterialIconButton *>(), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(dialog.projectName, QStringLiteral("Home"));
    }

    // A row widget was made for each of 5,000 projects before the dialog showed: the press on the
    // project's name held the window a quarter of a second. Only the rows in view get one; the
    // current project is marked as before, shown, and holds the keyboard's focus.
    void projectSelectLongList()
    {
        ProjectSelectDlg dialog;
        QVERIFY(showLongChoice(dialog, 2500));
        const int inView = listViewport(&dialog)->height() / 40 + 3;
        QVERIFY2(rowWidgets(&dialog) <= inView, qPrintable(QString::number(rowWidgets(&dialog))));
        ProjectSelectItem *current = focusedRow(&dialog);
        QVERIFY(current);
        QCOMPARE(current->projectName(), listedName(2500));
        for (ProjectSelectItem *row : dialog.findChildren<ProjectSelectItem *>())
            QCOMPARE(row->isSelected(), row == current);

        // The bar reaches the last project, and its row accepts with its name.
        QScrollBar *bar = dialog.findChild<QtMaterialCanvas *>()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(rowWidgets(&dialog) <= inView + 1);
        const QList<ProjectSelectItem *> rows = rowsOf<ProjectSelectItem>(&dialog);
        QCOMPARE(rows.last()->projectName(), listedName(4999));
        QVERIFY(wholeInView(&dialog, rows.last()));
        QTest::mouseClick(rows.last(), Qt::LeftButton);
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.projectName, listedName(4999));
    }

    void projectRowElided_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("rightToLeft");
        // The current project's name ran on under its green mark.
        QTest::newRow("the current project, before its mark") << true << false;
        // Another project's name was cut at the row's right edge, with no ellipsis.
        QTest::newRow("another project, before the row's edge") << false << false;
        // A right-to-left name got its ellipsis at its right, beside its first word, not at its cut end.
        QTest::newRow("a right-to-left name, cut at its left") << true << true;
    }

    // A name too long for its row ends in an ellipsis within the room it is drawn in, and uses
    // that room: up to the current project's mark, or up to the row's right edge.
    void projectRowElided()
    {
        QFETCH(bool, current);
        QFETCH(bool, rightToLeft);
        const int width = 360;
        const QString name = rightToLeft ? QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d ").repeated(40)
                                         : QString(200, QLatin1Char('W'));
        ProjectSelectItem named(name, current);
        ProjectSelectItem blank(QString(), current);
        ProjectSelectItem bare(QString(), false);
        for (QWidget *row : {static_cast<QWidget *>(&named), static_cast<QWidget *>(&blank), static_cast<QWidget *>(&bare)})
            row->resize(width, ProjectSelectItem::kHeight);
        const QImage text = named.grab().toImage();
        const QImage noText = blank.grab().toImage();
        const QImage noMark = bare.grab().toImage();
        // The name's ink is what the row shows beyond the same row without a name; the mark's
        // place is what a marked row without a name shows beyond an unmarked one.
        int left = width;
        int right = -1;
        int top = text.height();
        int bottom = -1;
        int markLeft = width;
        for (int y = 0; y < text.height(); ++y) {
            for (int x = 0; x < width; ++x) {
                if (text.pixel(x, y) != noText.pixel(x, y)) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
                if (noText.pixel(x, y) != noMark.pixel(x, y))
                    markLeft = qMin(markLeft, x);
            }
        }
        QVERIFY(right >= 0);
        QCOMPARE(markLeft < width, current);
        const int end = current ? markLeft : width - 1;
        QVERIFY2(right < end, qPrintable(QStringLiteral("ink to %1, room to %2").arg(right).arg(end)));
        QVERIFY2(right >= end - 40, qPrintable(QStringLiteral("ink to %1, room to %2").arg(right).arg(end)));
        // The columns of ink at the cut end are the ellipsis's dots, low on the line; a cut letter
        // reaches its top. A right-to-left name ends at its left.
        const int cutEnd = rightToLeft ? left : right - 1;
        for (int x = cutEnd; x <= cutEnd + 1; ++x) {
            for (int y = 0; y < text.height(); ++y) {
                if (text.pixel(x, y) != noText.pixel(x, y))
                    QVERIFY2(y > (top + bottom) / 2, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
            }
        }
    }

    void projectSelectKeys_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("choose");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("screens"); // screenfuls of rows beyond `chosen`
        QTest::newRow("Enter alone keeps the current") << 2500 << QStringList() << "Return" << 2500 << 0;
        QTest::newRow("down a row") << 2500 << QStringList{"Down"} << "Return" << 2501 << 0;
        QTest::newRow("up a row") << 2500 << QStringList{"Up"} << "Enter" << 2499 << 0;
        QTest::newRow("page down") << 2500 << QStringList{"PgDown"} << "Return" << 2500 << 1;
        QTest::newRow("page down twice and up") << 2500 << QStringList{"PgDown", "PgDown", "PgUp"} << "Return" << 2500 << 1;
        QTest::newRow("home") << 2500 << QStringList{"Home"} << "Return" << 0 << 0;
        QTest::newRow("end: the last of 5,000") << 2500 << QStringList{"End"} << "Return" << 4999 << 0;
        QTest::newRow("no step beyond the last") << 4999 << QStringList{"Down", "PgDown", "End"} << "Return" << 4999 << 0;
        QTest::newRow("no step before the first") << 0 << QStringList{"Up", "PgUp", "Home"} << "Return" << 0 << 0;
        QTest::newRow("page up from the last row") << 4999 << QStringList{"PgUp"} << "Return" << 4999 << -1;
        QTest::newRow("space chooses as Enter") << 2500 << QStringList{"Down", "Down"} << "Space" << 2502 << 0;
        // Between the ends Tab and Shift+Tab still step to the neighbouring rows.
        QTest::newRow("Tab and Shift+Tab step rows") << 2500 << QStringList{"Tab", "Tab", "Shift+Tab"} << "Return" << 2501 << 0;
        // Shift+Tab on the first row, or Tab on the last, took the focus off the rows to where
        // nothing showed it: Down scrolled a few pixels and Enter did nothing.
        QTest::newRow("Shift+Tab on the first row stays") << 0 << QStringList{"Shift+Tab"} << "Return" << 0 << 0;
        QTest::newRow("Shift+Tab on the first, then Down") << 0 << QStringList{"Shift+Tab", "Shift+Tab", "Down"} << "Return" << 1 << 0;
        QTest::newRow("Backtab as X sends it, then Down") << 0 << QStringList{"Shift+Backtab", "Down"} << "Return" << 1 << 0;
        QTest::newRow("Tab on the last row stays") << 4999 << QStringList{"Tab"} << "Enter" << 4999 << 0;
        QTest::newRow("Tab on the last, then Up") << 4999 << QStringList{"Tab", "Tab", "Up"} << "Return" << 4998 << 0;
        QTest::newRow("Tab on the last, then Shift+Tab") << 4999 << QStringList{"Tab", "Shift+Tab"} << "Return" << 4998 << 0;
    }

    // The keyboard reaches every row of 5,000: the step keys move the focus from the current
    // project, each row reached is scrolled whole into view, and Enter or Space on it accepts
    // with its name as a press does.
    void projectSelectKeys()
    {
        QFETCH(int, current);
        QFETCH(QStringList, keys);
        QFETCH(QString, choose);
        QFETCH(int, chosen);
        QFETCH(int, screens);
        ProjectSelectDlg dialog;
        QVERIFY(showLongChoice(dialog, current));
        QVERIFY(focusedRow(&dialog));
        const QList<ProjectSelectItem *> shown = rowsOf<ProjectSelectItem>(&dialog);
        const int screenful = listViewport(&dialog)->height() / (shown.at(1)->y() - shown.at(0)->y());
        for (const QString &key : qAsConst(keys)) {
            const int combined = QKeySequence::fromString(key)[0];
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(combined & ~int(Qt::KeyboardModifierMask)),
                            Qt::KeyboardModifiers(combined & int(Qt::KeyboardModifierMask)));
            QVERIFY2(focusedRow(&dialog), qPrintable(key));
        }
        QCOMPARE(focusedRow(&dialog)->projectName(), listedName(chosen + screens * screenful));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(QKeySequence::fromString(choose)[0]));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.projectName, listedName(chosen + screens * screenful));
    }

    void projectSelectPressKeepsRow_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<QString>("pressed");
        // A press that chooses nothing took the focus to the list's canvas, where nothing showed it.
        QTest::newRow("the list below its rows") << 3 << "canvas";
        QTest::newRow("the scroll bar") << 5000 << "bar";
        // A finger that presses the close icon and slides off it closes nothing.
        QTest::newRow("the close icon, slid off") << 3 << "close";
    }

    // A press on the choice that chooses nothing leaves the keyboard on its row: the card shows
    // there, Down steps from it and Enter chooses.
    void projectSelectPressKeepsRow()
    {
        QFETCH(int, listed);
        QFETCH(QString, pressed);
        QVERIFY(listProjects(listed, 1));
        ProjectSelectDlg dialog;
        dialog.projectName = listedName(1);
        dialog.loadProjects();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(focusedRow(&dialog)->projectName(), listedName(1));
        auto *canvas = dialog.findChild<QtMaterialCanvas *>();
        QWidget *target = canvas->verticalScrollBar();
        QPoint at = target->rect().center();
        QPoint releasedAt = at;
        if (pressed == QLatin1String("canvas")) {
            target = listViewport(&dialog);
            at = releasedAt = QPoint(target->width() / 2, target->height() - 4);
        } else if (pressed == QLatin1String("close")) {
            target = dialog.findChild<QtMaterialIconButton *>();
            at = target->rect().center();
            releasedAt = at - QPoint(3 * target->width(), 0);
        }
        QVERIFY(target->isVisible());
        QVERIFY(!qobject_cast<ProjectSelectItem *>(target->childAt(at)));
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, releasedAt);
        QVERIFY(dialog.isVisible());
        // The bar's press pages the list, and may scroll the row away.
        auto *row = qobject_cast<ProjectSelectItem *>(QApplication::focusWidget());
        QVERIFY(row);
        QCOMPARE(row->projectName(), listedName(1));
        QTest::keyClick(row, Qt::Key_Down);
        QVERIFY(focusedRow(&dialog));
        QCOMPARE(focusedRow(&dialog)->projectName(), listedName(2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.projectName, listedName(2));
    }

    void projectSelectWheel_data()
    {
        // A notch moved the list by a quarter row's three steps (34 px): 6,700 notches through 5,000 projects.
        addWheelNotchRows();
    }

    // A wheel notch over the choice moves it by the rows the system's wheel setting says, as a
    // list view does.
    void projectSelectWheel()
    {
        QFETCH(int, lines);
        QFETCH(int, start);
        QFETCH(int, notches);
        QFETCH(int, top);
        ProjectSelectDlg dialog;
        QVERIFY(showLongChoice(dialog, 0));
        const QList<ProjectSelectItem *> shown = rowsOf<ProjectSelectItem>(&dialog);
        const int pitch = shown.at(1)->y() - shown.at(0)->y();
        // Where the first row stands: whole rows move, so the first one after stands there too.
        const int firstY = shown.at(0)->y();
        QScrollBar *bar = dialog.findChild<QtMaterialCanvas *>()->verticalScrollBar();
        bar->setValue(bar->value() + start * pitch);
        turnWheelNotches(listViewport(&dialog), notches, lines);
        ProjectSelectItem *first = nullptr;
        for (ProjectSelectItem *row : rowsOf<ProjectSelectItem>(&dialog)) {
            if (!first && wholeInView(&dialog, row))
                first = row;
        }
        QVERIFY(first);
        QCOMPARE(first->projectName(), listedName(top));
        QCOMPARE(first->y(), firstY);
    }

    // The keyboard's row stays the keyboard's while another window is active and the wheel
    // scrolls it away: back in the choice, Down steps from it.
    void projectSelectKeepsRowWhileAway()
    {
        ProjectSelectDlg dialog;
        QVERIFY(showLongChoice(dialog, 2500));
        QVERIFY(focusedRow(&dialog));
        QWidget other;
        other.setGeometry(dialog.geometry().translated(dialog.width() + 10, 0));
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QWidget *viewport = listViewport(&dialog);
        QScrollBar *bar = dialog.findChild<QtMaterialCanvas *>()->verticalScrollBar();
        const int before = bar->value();
        for (int notch = 0; notch < 40; ++notch) {
            const QPoint at = viewport->rect().center();
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
        QVERIFY2(before - bar->value() > 2 * viewport->height(), qPrintable(QString::number(bar->value())));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QVERIFY(focusedRow(&dialog));
        QCOMPARE(focusedRow(&dialog)->projectName(), listedName(2501));
    }

    // A drag over the list scrolls it as a finger does: the rows that come into view get
    // widgets, those that leave it lose theirs, and a press on a row that came into view
    // accepts with its name.
    void projectSelectDrag()
    {
        ProjectSelectDlg dialog;
        QVERIFY(showLongChoice(dialog, 0));
        QScrollBar *bar = dialog.findChild<QtMaterialCanvas *>()->verticalScrollBar();
        const QRect view = listViewport(&dialog)->rect();
        const int inView = view.height() / 40 + 3;
        for (int i = 0; i < 3; ++i) {
            dragList(&dialog, QPoint(view.center().x(), view.bottom() - 10), QPoint(view.center().x(), view.top() + 10));
            QTRY_COMPARE_WITH_TIMEOUT(QScroller::scroller(listViewport(&dialog))->state(), QScroller::Inactive, 30000);
        }
        QVERIFY2(bar->value() > view.height(), qPrintable(QString::number(bar->value())));
        QVERIFY(rowWidgets(&dialog) <= inView + 1);
        const QList<ProjectSelectItem *> rows = rowsOf<ProjectSelectItem>(&dialog);
        ProjectSelectItem *pressed = nullptr;
        for (ProjectSelectItem *row : rows) {
            if (!pressed && wholeInView(&dialog, row) && row->projectName() != listedName(0))
                pressed = row;
        }
        QVERIFY(pressed);
        const QString name = pressed->projectName();
        // A row that came into view with the drag.
        QVERIFY2(name.mid(int(qstrlen("Project "))).toInt() > inView, qPrintable(name));
        QTest::mouseClick(pressed, Qt::LeftButton);
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.projectName, name);
    }

    void unlock_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("right password") << "kwn350" << "kwn350" << "";
        QTest::newRow("empty entry") << "kwn350" << "" << "Please input the unlock password!";
        QTest::newRow("letter case differs") << "kwn350" << "KWN350" << "Password error!";
        QTest::newRow("trailing blank") << "kwn350" << "kwn350 " << "Password error!";
        QTest::newRow("changed password opens") << "s3cret" << "s3cret" << "";
        QTest::newRow("old default no longer opens") << "s3cret" << "kwn350" << "Password error!";
    }

    // Only the stored password opens; a wrong try keeps the dialog open with its message.
    void unlock()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        g_lockPassword = hashLockPassword(password);
        UnlockDlg dialog;
        QString shownMessage;
        bool stayedOpen = false;
        whenModal<UnlockDlg>([&](UnlockDlg *shown) {
            auto *field = shown->findChild<QtMaterialLineEdit *>(QStringLiteral("password"));
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QTest::keyClicks(field, typed);
            QTest::mouseClick(shown->findChild<QtMaterialFlatButton *>(QStringLiteral("confirm")), Qt::LeftButton);
            stayedOpen = shown->isVisible();
            shownMessage = shown->snackbar()->messages().value(0);
            if (stayedOpen)
                QTest::mouseClick(shown->findChild<QtMaterialFlatButton *>(QStringLiteral("cancel")), Qt::LeftButton);
        });
        const int result = dialog.exec();
        QCOMPARE(result, int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(stayedOpen, !message.isEmpty());
        QCOMPARE(shownMessage, message);
    }

    // The close icon refuses like Cancel.
    void unlockClosed()
    {
        g_lockPassword = hashLockPassword(QStringLiteral("kwn350"));
        UnlockDlg dialog;
        whenModal<UnlockDlg>([](UnlockDlg *shown) {
            QTest::keyClicks(shown->findChild<QtMaterialLineEdit *>(), QStringLiteral("kwn350"));
            QTest::mouseClick(shown->findChild<QtMaterialIconButton *>(), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(dialog.height(), 210);
    }
};

QTEST_MAIN(TestChoiceDialogs)
#include "tst_choicedialogs.moc"
