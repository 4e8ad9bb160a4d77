// Embedded pictures read once and kept pre-scaled must draw exactly as the
// picture a label scales itself; files outside the application are read anew.

#include "material/embeddedpicture.h"

#include <QLabel>
#include <QPainter>
#include <QtTest>

class tst_EmbeddedPicture : public QObject
{
    Q_OBJECT

private slots:
    void drawnAsLabelScales_data();
    void drawnAsLabelScales();
    void fileReadAnew();
};

void tst_EmbeddedPicture::drawnAsLabelScales_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("scaled");
    const QString small = QStringLiteral(":/myImages/png/icon-lighting-brightness.png");
    const QString large = QStringLiteral(":/myImages/png/airConditioner/icon-ac-power-off.png");
    QTest::newRow("shrunk") << large << QSize(36, 36) << true;
    QTest::newRow("other aspect") << large << QSize(60, 24) << true;
    QTest::newRow("grown") << small << QSize(192, 192) << true;
    QTest::newRow("at its size, unscaled label") << small << QSize(40, 40) << false;
}

// The label as the tiles make it, once with the picture read by the label's own
// means and once from the cache (asked twice, so the kept copy is drawn too).
void tst_EmbeddedPicture::drawnAsLabelScales()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, scaled);
    QVERIFY(!QPixmap(path).isNull());
    QImage drawn[3];
    for (int k = 0; k < 3; ++k) {
        QLabel label;
        label.setFixedSize(size);
        label.setScaledContents(scaled);
        if (k == 0)
            label.setPixmap(QPixmap(path));
        else
            setEmbeddedPicture(&label, path);
        drawn[k] = label.grab().toImage();
    }
    QCOMPARE(drawn[1], drawn[0]);
    QCOMPARE(drawn[2], drawn[0]);
}

// A picture imported into a project can change under the same name.
void tst_EmbeddedPicture::fileReadAnew()
{
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("photo_embedded.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(path));
    QCOMPARE(embeddedPicture(path, QSize(4, 4)).toImage().pixelColor(0, 0), QColor(Qt::red));
    picture.fill(Qt::blue);
    QVERIFY(picture.save(path));
    QCOMPARE(embeddedPicture(path).toImage().pixelColor(0, 0), QColor(Qt::blue));
    QFile::remove(path);
}

QTEST_MAIN(tst_EmbeddedPicture)
#include "tst_embeddedpicture.moc"
