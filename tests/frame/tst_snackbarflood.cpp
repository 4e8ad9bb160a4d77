// Many user texts at once (every tile of a page whose devices are off says
// "... lost connection") must not hold the snackbar for a minute, and no text
// may go on showing once the page that raised it is gone.

#include "core/broadcastsocket.h"
#include "frame/mainwindow.h"
#include "frame/mydialog.h"
#include "material/qtmaterialsnackbar.h"
#include "material/qtmaterialsnackbarstatemachine.h"

#include <QState>
#include <QtTest>

namespace {

class StandInPage : public MyDialog
{
public:
    using MyDialog::MyDialog;
};

// Where a text is raised: on the signal bus, shown by the window; or by a page itself.
enum class Raiser { Window, Page };

// Every text a snackbar slides in, in order.
class ShownTexts
{
public:
    explicit ShownTexts(QtMaterialSnackbar *snackbar)
    {
        QObject::connect(snackbar->stateMachine()->shownState(), &QState::entered, snackbar,
                         [this, snackbar] { m_texts << snackbar->messages().value(0); });
    }
    QStringList texts() const { return m_texts; }

private:
    QStringList m_texts;
};

QString sentence(int n)
{
    return QStringLiteral("Light %1 lost connection").arg(n);
}

} // namespace

Q_DECLARE_METATYPE(Raiser)

class TestSnackbarFlood : public QObject
{
    Q_OBJECT

private:
    MainWindow *m_window = nullptr;
    MyDialog *m_dialog = nullptr;

    void go(const QString &id)
    {
        emit g_broadcastSocket.signalsPageIdChanged(id, id, QString(), QString());
    }

    // The snackbar that shows texts of the raiser, with a short stay so the test runs quickly.
    QtMaterialSnackbar *snackbarOf(Raiser raiser)
    {
        QtMaterialSnackbar *snackbar = raiser == Raiser::Window ? m_window->snackbar() : m_dialog->snackbar();
        snackbar->setAutoHideDuration(20);
        return snackbar;
    }

    void raise(Raiser raiser, const QString &text)
    {
        if (raiser == Raiser::Window)
            emit g_broadcastSocket.signalsInformation(text);
        else
            emit m_dialog->signalsInformation(text);
    }

    // The raiser's page goes away as the user leaves it.
    void leave(Raiser raiser)
    {
        if (raiser == Raiser::Window)
            go(QStringLiteral("Home"));
        else
            m_dialog->hide();
    }

    static void addRaisers()
    {
        QTest::addColumn<Raiser>("raiser");
        QTest::newRow("tile on the signal bus") << Raiser::Window;
        QTest::newRow("page of its own") << Raiser::Page;
    }

private slots:
    void init()
    {
        MainWindow::setPageTable({
            {PageId::Home, &createPage<StandInPage>},
            {PageId::Lighting, &createPage<StandInPage>},
        });
        m_window = new MainWindow;
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        go(QStringLiteral("Lighting"));
        m_dialog = m_window->findOrCreatePage(QStringLiteral("Lighting"), QStringLiteral("Lighting"));
        QVERIFY(m_dialog && m_dialog->isVisible());
    }

    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
        m_dialog = nullptr;
    }

    void floodShowsAFewThenASummary_data() { addRaisers(); }

    // Sixty-one devices off: three of their sentences, then one line for the rest, and nothing after.
    void floodShowsAFewThenASummary()
    {
        QFETCH(Raiser, raiser);
        QtMaterialSnackbar *snackbar = snackbarOf(raiser);
        ShownTexts shown(snackbar);
        for (int n = 1; n <= 61; ++n)
            raise(raiser, sentence(n));

        const QStringList expected{sentence(1), sentence(2), sentence(3), QStringLiteral("58 more messages")};
        QTRY_VERIFY_WITH_TIMEOUT(shown.texts().size() >= expected.size(), 30000);
        QCOMPARE(shown.texts().mid(0, expected.size()), expected);
        QTRY_VERIFY_WITH_TIMEOUT(snackbar->messages().isEmpty(), 30000);
        QTest::qWait(2500);
        QCOMPARE(shown.texts(), expected);
    }

    void leavingThePageEndsItsTexts_data() { addRaisers(); }

    // Texts of a page the user has left neither stay on screen nor turn up later, there or on its return.
    void leavingThePageEndsItsTexts()
    {
        QFETCH(Raiser, raiser);
        QtMaterialSnackbar *snackbar = snackbarOf(raiser);
        ShownTexts shown(snackbar);
        for (int n = 1; n <= 5; ++n)
            raise(raiser, sentence(n));
        QTRY_COMPARE(shown.texts(), QStringList{sentence(1)});

        leave(raiser);
        QVERIFY(!snackbar->isVisible() || snackbar->messages().isEmpty());
        QTRY_VERIFY(snackbar->messages().isEmpty());
        if (raiser == Raiser::Page)
            m_dialog->show();
        QTest::qWait(2500);
        QCOMPARE(shown.texts(), QStringList{sentence(1)});

        // The snackbar still shows what comes next.
        if (raiser == Raiser::Window)
            go(QStringLiteral("Lighting"));
        raise(raiser, QStringLiteral("Save successfully"));
        QTRY_COMPARE(shown.texts(), (QStringList{sentence(1), QStringLiteral("Save successfully")}));
        QVERIFY(snackbar->isVisible());
    }
};

QTEST_MAIN(TestSnackbarFlood)
#include "tst_snackbarflood.moc"
