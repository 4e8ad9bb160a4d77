#include "material/qtmateriallineedit.h"
#include "settings/rooms/addressfield.h"

#include <QtTest>

class TestAddressField : public QObject
{
    Q_OBJECT

private slots:
    void typed_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        // The bound applies while typing, not only on save.
        QTest::newRow("above 255") << "300" << "255" << 255;
        QTest::newRow("in range") << "12" << "12" << 12;
        // A minus would reach the bus as 255, the broadcast address.
        QTest::newRow("minus refused") << "-1" << "1" << 1;
        QTest::newRow("letters refused") << "a7" << "7" << 7;
        QTest::newRow("zero stays") << "0" << "0" << 0;
    }

    void typed()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, value);
        QtMaterialLineEdit *edit = createAddressField();
        QTest::keyClicks(edit, keys);
        QCOMPARE(edit->text(), text);
        QCOMPARE(addressFieldValue(edit), value);
        delete edit;
    }

    void set_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        // Texts set from a stored row pass the same bound.
        QTest::newRow("stored 300") << "300" << "255" << 255;
        QTest::newRow("too long for an int") << "99999999999" << "255" << 255;
        QTest::newRow("stored 7") << "7" << "7" << 7;
        // Stored garbage is shown but reads as missing, so a save refuses it.
        QTest::newRow("negative") << "-1" << "-1" << 0;
        QTest::newRow("not a number") << "x" << "x" << 0;
        QTest::newRow("empty") << "" << "" << 0;
    }

    void set()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QFETCH(int, value);
        QtMaterialLineEdit *edit = createAddressField();
        edit->setText(stored);
        QCOMPARE(edit->text(), text);
        QCOMPARE(addressFieldValue(edit), value);
        delete edit;
    }
};

QTEST_MAIN(TestAddressField)
#include "tst_addressfield.moc"
