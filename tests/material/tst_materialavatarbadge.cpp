#include "material/qtmaterialavatar.h"
#include "material/qtmaterialbadge.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtheme.h"
#include "materialtest.h"

#include <QtTest>

namespace {

QColor slot(int n)
{
    return QtMaterialStyle::instance().themeColor(n);
}

// The bounding box of the pixels near colour.
QRect boxOf(const QImage& image, const QColor& color)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (sameColor(image.pixelColor(x, y), color, 8))
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage redSquare()
{
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

} // namespace

class TestMaterialAvatarBadge : public QObject
{
    Q_OBJECT

private slots:
    // A fresh avatar is a letter avatar without a letter: only the circle in slot 0.
    void freshAvatar()
    {
        QtMaterialAvatar avatar;
        QCOMPARE(avatar.type(), 2);
        QVERIFY(avatar.letter().isNull());
        QCOMPARE(avatar.sizeHint(), QSize(42, 42));
        QCOMPARE(avatar.font().pointSize(), 16);
        avatar.resize(60, 60);
        const QImage image = renderWidget(&avatar);
        QCOMPARE(boxOf(image, slot(0)).center(), QPoint(29, 29));
        QVERIFY(qAbs(boxOf(image, slot(0)).width() - 40) <= 2);
        QCOMPARE(boxOf(image, slot(10)), QRect());
    }

    void avatarFontSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("points");
        QTest::newRow("60") << 60 << 24;
        QTest::newRow("42 truncates 16.8") << 42 << 16;
        QTest::newRow("20") << 20 << 8;
    }
    // The font's point size is size x 16 / 40 in whole numbers; the hint follows the size.
    void avatarFontSizes()
    {
        QFETCH(int, size);
        QFETCH(int, points);
        QtMaterialAvatar avatar(QChar('K'));
        avatar.setSize(size);
        QCOMPARE(avatar.font().pointSize(), points);
        QCOMPARE(avatar.sizeHint(), QSize(size + 2, size + 2));
    }

    // Letter, icon and image replace one another; the one set last is the one kept.
    void avatarKinds()
    {
        QtMaterialAvatar avatar(QChar('K'));
        avatar.setImage(redSquare());
        QCOMPARE(avatar.type(), 0);
        QVERIFY(avatar.letter().isNull());
        avatar.resize(50, 50);
        const QImage picture = renderWidget(&avatar);
        QVERIFY(sameColor(picture.pixelColor(25, 25), Qt::red));
        QCOMPARE(picture.pixelColor(6, 6).alpha(), 0);

        avatar.setLetter(QChar('M'));
        QCOMPARE(avatar.type(), 2);
        QVERIFY(avatar.image().isNull());

        avatar.setIcon(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("add")));
        QCOMPARE(avatar.type(), 1);
        QVERIFY(avatar.letter().isNull());
        avatar.setTextColor(Qt::yellow);
        QVERIFY(!boxOf(renderWidget(&avatar), Qt::yellow).isEmpty());
    }

    // A disabled avatar shows only the circle in slot 12, whatever it holds.
    void disabledAvatar()
    {
        QtMaterialAvatar avatar(redSquare());
        avatar.resize(50, 50);
        avatar.setEnabled(false);
        const QImage image = renderWidget(&avatar);
        QVERIFY2(sameColor(image.pixelColor(25, 25), slot(12)), describe(image.pixelColor(25, 25)));
        QCOMPARE(boxOf(image, Qt::red), QRect());
    }

    // Text and background follow slots 10 and 0 until one is set.
    void avatarColours()
    {
        QtMaterialAvatar avatar;
        QCOMPARE(avatar.textColor(), slot(10));
        QCOMPARE(avatar.backgroundColor(), slot(0));
        avatar.setBackgroundColor(Qt::green);
        QVERIFY(!avatar.useThemeColors());
        QCOMPARE(avatar.backgroundColor(), QColor(Qt::green));
        QCOMPARE(avatar.textColor(), slot(10));
    }

    // A fresh badge shows "+1" in a 10-point bold font; its diameter is that text's larger side plus 10.
    void badgeDiameter()
    {
        QWidget parent;
        QtMaterialBadge badge(&parent);
        QCOMPARE(badge.text(), QStringLiteral("+1"));
        QCOMPARE(badge.font().pointSize(), 10);
        QCOMPARE(badge.font().styleName(), QStringLiteral("Bold"));
        const QSize text = QFontMetrics(badge.font()).size(Qt::TextShowMnemonic, QStringLiteral("+1"));
        QCOMPARE(badge.diameter(), qMax(text.width(), text.height()) + 10);
        QCOMPARE(badge.sizeHint(), QSize(badge.diameter() + 4, badge.diameter() + 4));
        QVERIFY(badge.testAttribute(Qt::WA_TransparentForMouseEvents));

        // An icon: diameter 24; a text set afterwards drops the icon.
        badge.setIcon(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("add")));
        QCOMPARE(badge.diameter(), 24);
        QCOMPARE(badge.sizeHint(), QSize(28, 28));
        badge.setText(QStringLiteral("12"));
        QVERIFY(badge.icon().isNull());
    }

    // The circle sits at relativePosition from the parent's centre, in slot 4 (slot 12 when disabled).
    void badgePlacement()
    {
        QWidget parent;
        parent.resize(200, 200);
        auto* badge = new QtMaterialBadge(QString(), &parent);
        parent.show();
        QCOMPARE(badge->geometry(), parent.rect());
        badge->setRelativePosition(10, -10);
        const QRect box = boxOf(renderWidget(badge), slot(4));
        QVERIFY(!box.isEmpty());
        QVERIFY2(qAbs(box.center().x() - 110) <= 1 && qAbs(box.center().y() - 90) <= 1,
                 QByteArray::number(box.center().x()) + ',' + QByteArray::number(box.center().y()));

        badge->setEnabled(false);
        QVERIFY(boxOf(renderWidget(badge), slot(4)).isEmpty());
        QVERIFY(!boxOf(renderWidget(badge), slot(12)).isEmpty());
    }

    // Text and background follow slots 10 and 4 until one is set.
    void badgeColours()
    {
        QtMaterialBadge badge;
        QCOMPARE(badge.textColor(), slot(10));
        QCOMPARE(badge.backgroundColor(), slot(4));
        badge.setTextColor(Qt::black);
        QVERIFY(!badge.useThemeColors());
        QCOMPARE(badge.textColor(), QColor(Qt::black));
        QCOMPARE(badge.backgroundColor(), slot(4));
    }
};

QTEST_MAIN(TestMaterialAvatarBadge)
#include "tst_materialavatarbadge.moc"
