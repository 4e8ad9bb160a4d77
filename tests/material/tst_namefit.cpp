// Names of the user's of any length in the widget set: a combo box of long entries keeps to its
// column and cuts what it shows, its list keeps to the screen; a caption joining region, floor
// and room keeps the room's own name; a name cut by a record's field ends in an ellipsis.

#include "core/fixedtext.h"
#include "material/elidedcaption.h"
#include "material/elidingitemdelegate.h"
#include "material/elidinglabel.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialstyle.h"
#include "materialtest.h"
#include "tests/support/longnames.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

namespace {

using LongNames::hebrew;
using LongNames::letters;

const QChar kEllipsis(0x2026);

// "Conference room" in Chinese, three bytes a character.
QString chinese(int count)
{
    return letters(QString::fromUtf8("\xe4\xbc\x9a\xe8\xae\xae\xe5\xae\xa4"), count);
}

QFontMetrics captionMetrics()
{
    return QFontMetrics(QtMaterialStyle::instance().themeFont(8));
}

// Ends in an ellipsis, a right-to-left mark after it aside.
bool endsCut(const QString &text)
{
    QString end = text;
    if (end.endsWith(QChar(0x200F)))
        end.chop(1);
    return end.endsWith(kEllipsis);
}

// How the combo box's list draws its rows.
QStyleOptionViewItem rowOption(QtMaterialComboBox &combo)
{
    QStyleOptionViewItem option;
    option.initFrom(combo.view()->viewport());
    option.widget = combo.view();
    option.font = combo.view()->font();
    option.fontMetrics = QFontMetrics(option.font);
    return option;
}

} // namespace

class TestNameFit : public QObject
{
    Q_OBJECT

private slots:
    void placeCaptions_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("room");
        QTest::addColumn<int>("width");
        // Short names are shown whole, joined as every list joins them.
        QTest::newRow("short names") << "Villa" << "Ground" << "Hall" << 290;
        // A 46-letter region made every room tile of Home read alike: the cut took the rooms' names.
        QTest::newRow("46-letter region") << letters("Main building, north wing ", 46) << "First floor"
                                          << "Guest bedroom" << 290;
        // Region and floor of 200 and 400 letters both give way before the room.
        QTest::newRow("200- and 400-letter region and floor")
            << letters("Harbour street office tower ", 200) << letters("Mezzanine ", 400) << "Kitchen" << 290;
        // A right-to-left region is cut at its end as well, the Latin room kept.
        QTest::newRow("Hebrew region") << hebrew(200) << "Ground" << "Lobby" << 290;
        // Hebrew region and floor before a Latin room: the runs of both directions side by side
        // measured wider than apart, and the room lost its end.
        QTest::newRow("Hebrew region and floor") << hebrew(200) << hebrew(100) << "Lounge" << 290;
        // A region of two Hebrew words again and again, cut after a space: the caption's last check
        // measured it wider than its parts had been measured and cut the room's name to "H…".
        QTest::newRow("Hebrew words, cut after a space")
            << QString::fromUtf8("\xd7\x97\xd7\x93\xd7\xa8 \xd7\x99\xd7\xa9\xd7\x99\xd7\x91\xd7\x95\xd7\xaa ").repeated(20)
            << "Ground" << "Hall" << 290;
        // A Hebrew room after a long Latin region: the room's name is kept whole.
        QTest::newRow("Hebrew room") << letters("Villa of the sea ", 120) << "Ground" << hebrew(12) << 290;
        // A room's name too long for the box: cut at its end, after short region and floor kept whole
        // (they went down to ellipses, for nothing more of the room).
        QTest::newRow("400-letter room") << "Villa" << "Ground" << letters("conferenceroomeastwing", 400) << 290;
        // Region and floor long too: they keep half the box, the room's name the other half.
        QTest::newRow("400-letter room after a 200-letter region")
            << letters("Harbour street office tower ", 200) << "Ground" << letters("conferenceroomeastwing", 400) << 290;
        QTest::newRow("Hebrew room of 200 letters") << "Villa" << "Ground" << hebrew(200) << 290;
        // The 1,700 pixels of a device page's room header hold a long region whole beside its room.
        QTest::newRow("wide header") << letters("Main building, north wing ", 46) << "First floor"
                                     << "Guest bedroom" << 1700;
        // Missing region and floor leave their parts empty, as the joined caption does.
        QTest::newRow("no region or floor") << "" << "" << letters("Library ", 200) << 290;
    }

    // The caption fits its box; whole when it can be, else the region, then the floor, go first,
    // each down to an ellipsis, and the room's own name shows whole while it fits beside them.
    void placeCaptions()
    {
        QFETCH(QString, region);
        QFETCH(QString, floor);
        QFETCH(QString, room);
        QFETCH(int, width);
        const QFontMetrics metrics = captionMetrics();
        const QStringList names{region, floor, room};
        const QString whole = region + QLatin1Char('-') + floor + QLatin1Char('-') + room;
        QCOMPARE(placeCaption(names), whole);
        const QString shown = elidedPlaceCaption(names, metrics, width);
        QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
        if (metrics.horizontalAdvance(whole) <= width) {
            QCOMPARE(shown, whole);
            return;
        }
        QVERIFY2(shown.contains(kEllipsis), qPrintable(shown));
        const int roomAlone = metrics.horizontalAdvance(QStringLiteral("\u2026-\u2026-") + room);
        if (roomAlone <= width) {
            QVERIFY2(shown.endsWith(QLatin1Char('-') + room), qPrintable(shown));
            return;
        }
        // A room's name too long for any box is cut at its end; region and floor that fit half the
        // box stay whole before it, longer ones are cut to that half.
        QVERIFY2(endsCut(shown), qPrintable(shown));
        const QString before = region + QLatin1Char('-') + floor + QLatin1Char('-');
        if (metrics.horizontalAdvance(before) <= width / 2)
            QVERIFY2(shown.startsWith(before), qPrintable(shown));
        QVERIFY2(shown.contains(room.left(3)), qPrintable(shown));
    }

    // Two rooms of one long region and floor read apart in a tile's 290 pixels.
    void roomsOfOneRegionReadApart()
    {
        const QFontMetrics metrics = captionMetrics();
        const QString region = letters("Main building, north wing ", 46);
        const QString bedroom = elidedPlaceCaption({region, QStringLiteral("First floor"), QStringLiteral("Bedroom")},
                                                   metrics, 290);
        const QString kitchen = elidedPlaceCaption({region, QStringLiteral("First floor"), QStringLiteral("Kitchen")},
                                                   metrics, 290);
        QVERIFY(bedroom != kitchen);
    }

    void fieldCaption_data()
    {
        QTest::addColumn<QString>("name");
        // A name the field holds whole is shown as it is.
        QTest::newRow("short name") << "Kitchen air quality";
        QTest::newRow("120 Latin letters") << letters("Kitchen air quality ", 120);
        // Cut by the field at 127 bytes: a Latin name, and names of two-, three- and four-byte characters
        // whose last whole character ends one to three bytes before the field's end.
        QTest::newRow("200 Latin letters") << letters("Kitchen air quality ", 200);
        QTest::newRow("Hebrew past 127 bytes") << hebrew(100);
        QTest::newRow("Chinese past 127 bytes") << chinese(60);
        QTest::newRow("emoji past 127 bytes") << QString::fromUtf8("\xf0\x9f\x8c\xbf").repeated(40);
        // A Latin start and a Hebrew end: the ellipsis goes with the Hebrew run, at its cut end.
        QTest::newRow("mixed, Hebrew at the cut") << QStringLiteral("Sensor ") + hebrew(100);
        QTest::newRow("mixed, Latin at the cut") << hebrew(20) + QStringLiteral(" sensor of the east wing ").repeated(5);
    }

    // A tile shows the name its record's field holds: where the field cut the name, the text still
    // fits a wide tile and drew with no sign of the cut; now it ends in an ellipsis, whole characters
    // only, and a name the field holds whole shows without one.
    void fieldCaption()
    {
        QFETCH(QString, name);
        char field[128];
        copyToField(field, name);
        const QString held = fieldText(field);
        QVERIFY(!held.contains(QChar::ReplacementCharacter));
        const bool cut = name.toUtf8().size() > 127;
        QCOMPARE(held == name, !cut);
        const QFontMetrics metrics = captionMetrics();
        for (int width : {1800, 200}) {
            const QString shown = elidedFieldCaption(held, sizeof field, metrics, width);
            QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
            QVERIFY(!shown.contains(QChar::ReplacementCharacter));
            const bool fits = metrics.horizontalAdvance(held) <= width;
            QCOMPARE(endsCut(shown), cut || !fits);
            if (!cut && fits)
                QCOMPARE(shown, name);
            // The ellipsis of a cut at a right-to-left letter sits at the cut end, past a mark of its run.
            if (endsCut(shown)) {
                const QString kept = shown.left(shown.lastIndexOf(kEllipsis)).trimmed();
                const bool rightToLeft = !kept.isEmpty() && kept.back().direction() == QChar::DirR;
                QCOMPARE(shown.endsWith(QChar(0x200F)), rightToLeft);
            }
        }
    }

    void comboInColumn_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<bool>("cut");
        const QList<int> screens{1280, 1920};
        for (int screen : screens) {
            // A short entry is shown whole; the box is as wide as it.
            QTest::addRow("short entry at %d", screen) << "All Rooms" << screen << false;
            // A 400-letter room made the Message page 5,302 px wide.
            QTest::addRow("400 letters at %d", screen) << letters("conferenceroomeastwing", 400) << screen << true;
            QTest::addRow("200 letters at %d", screen) << letters("Main building, north wing ", 200) << screen << true;
            QTest::addRow("Hebrew at %d", screen) << hebrew(200) << screen << true;
            QTest::addRow("mixed at %d", screen) << QStringLiteral("Villa-Ground-") + hebrew(150) << screen << true;
        }
    }

    // A combo box of long entries asks no more of its layout than a modest width: the window laid
    // out at the screen's width stays within it, and the box shows its entry cut with an ellipsis.
    void comboInColumn()
    {
        QFETCH(QString, entry);
        QFETCH(int, screenWidth);
        QFETCH(bool, cut);
        QWidget window;
        auto *grid = new QGridLayout(&window);
        auto *combo = new QtMaterialComboBox;
        combo->setEditable(false);
        combo->addItems({QStringLiteral("All Rooms"), entry});
        combo->setCurrentIndex(1);
        grid->addWidget(new QLabel(QStringLiteral("Room:")), 0, 0);
        grid->addWidget(combo, 0, 1);
        grid->setColumnStretch(2, 1);
        window.resize(screenWidth, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(window.minimumSizeHint().width() <= screenWidth, qPrintable(QString::number(window.minimumSizeHint().width())));
        QCOMPARE(window.width(), screenWidth);
        QVERIFY(combo->geometry().right() < screenWidth);
        // The box leaves most of the smaller screen to the rest of its page.
        QVERIFY2(combo->width() <= 1280 / 3, qPrintable(QString::number(combo->width())));
        const QString shown = combo->shownText();
        QCOMPARE(endsCut(shown), cut);
        if (!cut)
            QCOMPARE(shown, entry);
        QVERIFY(combo->fontMetrics().horizontalAdvance(shown) < combo->width());
    }

    // The list may be wider than the box, for its longest entry, but never wider than the screen;
    // its rows show their names cut with an ellipsis, a place's room kept.
    void comboList()
    {
        QWidget window;
        auto *combo = new QtMaterialComboBox(&window);
        combo->setEditable(false);
        const QString longest = letters("conferenceroomeastwing", 400);
        combo->addItem(QStringLiteral("All Rooms"));
        combo->addItem(longest);
        combo->addPlaceItem({letters("Main building, north wing ", 200), QStringLiteral("First floor"),
                             QStringLiteral("Guest bedroom")});
        combo->setGeometry(10, 10, 200, 40);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        combo->showPopup();
        QWidget *popup = combo->view()->window();
        QTRY_VERIFY(popup->isVisible());
        const QRect screen = combo->screen()->availableGeometry();
        QVERIFY2(popup->width() > combo->width(), qPrintable(QString::number(popup->width())));
        QVERIFY2(screen.contains(popup->frameGeometry()), qPrintable(QStringLiteral("%1 %2").arg(popup->x()).arg(popup->width())));
        auto *delegate = qobject_cast<ElidingItemDelegate *>(combo->view()->itemDelegate());
        QVERIFY(delegate);
        QStyleOptionViewItem option = rowOption(*combo);
        option.rect = combo->view()->visualRect(combo->model()->index(1, 0));
        QCOMPARE(delegate->shownText(option, combo->model()->index(0, 0)), QStringLiteral("All Rooms"));
        const QString row = delegate->shownText(option, combo->model()->index(1, 0));
        QVERIFY2(endsCut(row), qPrintable(row));
        QVERIFY(option.fontMetrics.horizontalAdvance(row) < combo->view()->viewport()->width());
        option.rect = combo->view()->visualRect(combo->model()->index(2, 0));
        const QString place = delegate->shownText(option, combo->model()->index(2, 0));
        QVERIFY2(place.endsWith(QStringLiteral("-First floor-Guest bedroom")), qPrintable(place));
        // The place's entry reads as its whole caption.
        QCOMPARE(combo->itemText(2), placeCaption({letters("Main building, north wing ", 200),
                                                  QStringLiteral("First floor"), QStringLiteral("Guest bedroom")}));
        combo->hidePopup();
    }

    // An editable box (Add Room's regions and floors) shows a picked long name from its start with an
    // ellipsis while the user is elsewhere; it showed the name's end, cut at both sides with no sign.
    // Typing into it edits the whole name.
    void editableBox()
    {
        QWidget window;
        auto *combo = new QtMaterialComboBox(&window);
        auto *other = new QLineEdit(&window);
        const QString region = letters("Harbour street office tower ", 100);
        combo->addItems({QStringLiteral("Villa"), region});
        combo->setGeometry(10, 10, 360, 40);
        other->setGeometry(10, 60, 360, 40);
        window.resize(400, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        combo->setCurrentIndex(1);
        other->setFocus();
        QCOMPARE(combo->currentText(), region);
        QString shown = combo->shownText();
        QVERIFY2(endsCut(shown) && shown.startsWith(QStringLiteral("Harbour street")), qPrintable(shown));
        QVERIFY(combo->fontMetrics().horizontalAdvance(shown) < combo->lineEdit()->width());
        // It draws that text: as a box holding the cut text itself draws it.
        auto *reference = new QtMaterialComboBox(&window);
        reference->addItem(shown);
        reference->setGeometry(10, 60, 360, 40);
        reference->show();
        reference->lineEdit()->setCursorPosition(0);
        const QImage drawn = combo->lineEdit()->grab().toImage();
        const QImage expected = reference->lineEdit()->grab().toImage();
        QCOMPARE(drawn.size(), expected.size());
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                differing += drawn.pixel(x, y) != expected.pixel(x, y);
        }
        // A pixel's shade here and there aside; the name's end drawn instead differed in a quarter.
        QVERIFY2(differing < drawn.width() * drawn.height() / 100, qPrintable(QString::number(differing)));
        reference->hide();
        combo->lineEdit()->setFocus();
        QTRY_VERIFY(combo->lineEdit()->hasFocus());
        QCOMPARE(combo->shownText(), region);
        QTest::keyClick(combo->lineEdit(), Qt::Key_End);
        QTest::keyClicks(combo->lineEdit(), QStringLiteral(" annex"));
        QCOMPARE(combo->currentText(), region + QStringLiteral(" annex"));
        // A short name shows whole with or without the focus.
        combo->setCurrentIndex(0);
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(combo->shownText(), QStringLiteral("Villa"));
    }

    // A label naming a place cuts the region first and keeps the room; text() is the whole caption,
    // and a plain text set later is cut as any name.
    void labelOfPlace()
    {
        ElidingLabel label;
        const QStringList names{letters("Main building, north wing ", 200), QStringLiteral("First floor"),
                                QStringLiteral("Guest bedroom")};
        label.setPlaceNames(names);
        label.resize(400, 30);
        QCOMPARE(label.text(), placeCaption(names));
        QVERIFY2(label.shownText().endsWith(QStringLiteral("-First floor-Guest bedroom")), qPrintable(label.shownText()));
        label.setText(letters("Harbour ", 300));
        QVERIFY(endsCut(label.shownText()));
        QVERIFY(label.shownText().startsWith(QStringLiteral("Harbour")));
    }

    void placeOrText_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<bool>("renamed");  // a text given after the place's names
        for (const char *widget : {"label", "combo box", "combo box's list row"}) {
            // The room's own name kept, the long region cut.
            QTest::addRow("%s of a place", widget) << widget << false;
            // An entry renamed after its place was given showed the old place's caption, not its text.
            QTest::addRow("%s renamed", widget) << widget << true;
        }
    }

    // Each widget that keeps a place's names cuts what it shows by one rule: the place's caption as a
    // place while it shows that caption, any other text at its end.
    void placeOrText()
    {
        QFETCH(QString, widget);
        QFETCH(bool, renamed);
        const QStringList names{letters("Main building, north wing ", 200), QStringLiteral("First floor"),
                                QStringLiteral("Guest bedroom")};
        const QString other = letters("Harbour ", 300);
        QWidget window;
        window.resize(500, 300);
        QString shown;
        if (widget == QLatin1String("label")) {
            auto *label = new ElidingLabel(&window);
            label->setGeometry(10, 10, 400, 30);
            label->setPlaceNames(names);
            if (renamed)
                label->setText(other);
            shown = label->shownText();
        } else {
            auto *combo = new QtMaterialComboBox(&window);
            combo->setEditable(false);
            combo->setGeometry(10, 10, 400, 40);
            combo->addPlaceItem(names);
            if (renamed)
                combo->setItemText(0, other);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (widget == QLatin1String("combo box")) {
                shown = combo->shownText();
            } else {
                auto *delegate = qobject_cast<ElidingItemDelegate *>(combo->view()->itemDelegate());
                QVERIFY(delegate);
                QStyleOptionViewItem option = rowOption(*combo);
                option.rect = QRect(0, 0, 400, 40);
                shown = delegate->shownText(option, combo->model()->index(0, 0));
            }
        }
        QVERIFY2(endsCut(shown) || !renamed, qPrintable(shown));
        if (renamed)
            QVERIFY2(shown.startsWith(QStringLiteral("Harbour Harbour")), qPrintable(shown));
        else
            QVERIFY2(shown.endsWith(QStringLiteral("-First floor-Guest bedroom")), qPrintable(shown));
    }
};

QTEST_MAIN(TestNameFit)
#include "tst_namefit.moc"
