// The driver's answers are what an end-to-end test believes: "ok" to a click must
// mean the user could have made that click.

#include "app/testdriver.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

class TestTestDriver : public QObject
{
    Q_OBJECT

private:
    QWidget *m_window = nullptr;
    QScrollArea *m_area = nullptr;
    QList<QPushButton *> m_buttons;
    QStringList m_pressed;

private slots:
    // A window with a short scroll area over a tall column of buttons, and a button that
    // lies outside the window's edge.
    void init()
    {
        m_window = new QWidget;
        m_window->resize(300, 200);
        m_area = new QScrollArea(m_window);
        m_area->setGeometry(0, 0, 300, 150);
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        m_buttons.clear();
        m_pressed.clear();
        for (int i = 0; i < 30; ++i) {
            auto *button = new QPushButton(QStringLiteral("button %1").arg(i));
            button->setFixedHeight(40);
            layout->addWidget(button);
            m_buttons << button;
        }
        m_area->setWidget(column);
        auto *outside = new QPushButton(QStringLiteral("outside"), m_window);
        outside->setGeometry(400, 10, 80, 30);
        m_buttons << outside;
        for (QPushButton *button : qAsConst(m_buttons))
            connect(button, &QPushButton::clicked, this, [this, button] { m_pressed << button->text(); });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void clickAnswers_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("pressed");
        QTest::newRow("in view") << QByteArray("QWidget/QPushButton:1")
                                 << QByteArray("ok") << QStringList{QStringLiteral("button 1")};
        QTest::newRow("scrolled away") << QByteArray("QWidget/QPushButton:25")
                                       << QByteArray("error the widget is out of view") << QStringList();
        QTest::newRow("beyond the window's edge") << QByteArray("QWidget/QPushButton:30")
                                                  << QByteArray("error the widget is out of view") << QStringList();
    }

    // A widget nobody can see answers an error, not an "ok" for a click that never happened.
    void clickAnswers()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, pressed);
        QCOMPARE(TestDriver::run("find " + path).left(2), QByteArray("ok"));
        QCOMPARE(TestDriver::run("click " + path), answer);
        QCOMPARE(m_pressed, pressed);
    }

    // A test reaches a widget below the fold the way a user does: it turns the wheel, then clicks.
    void scrollThenClick()
    {
        const QByteArray path("QWidget/QPushButton:25");
        QCOMPARE(TestDriver::run("scroll " + path), QByteArray("ok"));
        QVERIFY(m_area->verticalScrollBar()->value() > 0);
        QCOMPARE(TestDriver::run("click " + path), QByteArray("ok"));
        QCOMPARE(m_pressed, QStringList{QStringLiteral("button 25")});

        // And back up again.
        const QByteArray top("QWidget/QPushButton:0");
        QCOMPARE(TestDriver::run("click " + top), QByteArray("error the widget is out of view"));
        QCOMPARE(TestDriver::run("scroll " + top), QByteArray("ok"));
        QCOMPARE(TestDriver::run("click " + top), QByteArray("ok"));
        QCOMPARE(m_pressed, (QStringList{QStringLiteral("button 25"), QStringLiteral("button 0")}));

        // No scroll area brings a widget beyond the window's edge into view.
        QCOMPARE(TestDriver::run("scroll QWidget/QPushButton:30"),
                 QByteArray("error the widget cannot be scrolled into view"));
    }
};

QTEST_MAIN(TestTestDriver)
#include "tst_testdriver.moc"
