// How the tiles get what the bus link delivers while tiles come and go, compiled
// with AddressSanitizer and UBSan: a tile that goes while a packet is handed out
// must not make the next tile miss it, and a delivery nested in another (a
// handler that runs an event loop) must not make the tiles' lists anew under
// the outer one's feet, which walks them still.

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "tests/support/fakebusdevice.h"
#include "tiles/common/pollingtile.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QtTest>

#include <memory>

namespace {

constexpr quint8 kSubnet = 1;
constexpr quint8 kDevice = 20;
constexpr quint8 kOtherDevice = 21;

QStringList &takenLog()
{
    static QStringList log;
    return log;
}

// A packet of the source 1/20, to every address, numbered by its one content byte.
QByteArray numberedPacket(int number)
{
    const quint8 ip[4] = {127, 0, 0, 3};
    return makeFakeBusPacket(ip, kSubnet, kDevice, 0x0258, 0x0032, 255, 255, QByteArray(1, char(number)));
}

void deliver(int number)
{
    QByteArray packet = numberedPacket(number);
    emit g_broadcastSocket.dataIsComming(reinterpret_cast<quint8 *>(packet.data()), packet.size());
}

// A tile of the source 1/20, or of any source, that notes "name:number" for
// each packet it takes and, at its first, runs what the case gives it.
class ProbeTile : public PollingTile
{
public:
    ProbeTile(const QString &name, bool anySource)
        : PollingTile(true, nullptr)  // behind a 3D view: it takes packets unshown
        , m_name(name)
        , m_anySource(anySource)
    {
    }

    std::function<void()> atFirstPacket;

    // Filed under another source (1/21) from the next delivery on.
    void moveSource()
    {
        m_anySource = false;
        m_moved = true;
        replySourcesChanged();
    }

protected:
    void sendRead() override {}
    void sendCommand() override {}
    QList<VersionSource> versionSources() const override { return {}; }
    void takeVersion(int, const DeviceVersion &) override {}
    QString deviceName() const override { return m_name; }
    QVector<quint16> replySources() const override
    {
        if (m_anySource)
            return {};
        return {quint16(kSubnet << 8 | (m_moved ? kOtherDevice : kDevice))};
    }
    void handleReply(const BusReply &reply) override
    {
        if (!reply.isFrom(kSubnet, kDevice))
            return;
        takenLog() << QStringLiteral("%1:%2").arg(m_name).arg(reply.contentByte(0));
        // The action may delete this tile: nothing of it is touched afterwards.
        if (const std::function<void()> action = std::exchange(atFirstPacket, nullptr))
            action();
    }

private:
    QString m_name;
    bool m_anySource;
    bool m_moved = false;
};

} // namespace

class TestPollingDelivery : public QObject
{
    Q_OBJECT

private:
    QHash<QString, QPointer<ProbeTile>> m_tiles;

    // "A" a tile of the source 1/20, "A*" one of any source, made in the order given.
    void makeTiles(const QStringList &specs)
    {
        for (const QString &spec : specs)
            makeTile(spec);
    }
    void makeTile(const QString &spec)
    {
        const bool any = spec.endsWith(QLatin1Char('*'));
        const QString name = any ? spec.chopped(1) : spec;
        m_tiles.insert(name, new ProbeTile(name, any));
    }

    // What a tile runs at its first packet, as "A: step, step": "delete B", "make C"
    // (or "make C*"), "move B" (B filed under another source from the next
    // delivery on) and "deliver 2" (a delivery nested in this one).
    void plan(const QString &line)
    {
        const QString actor = line.section(QLatin1Char(':'), 0, 0);
        const QStringList list = line.section(QLatin1Char(':'), 1).trimmed().split(QStringLiteral(", "));
        m_tiles.value(actor)->atFirstPacket = [this, list] {
            for (const QString &step : list) {
                const QString what = step.section(QLatin1Char(' '), 1);
                if (step.startsWith(QLatin1String("delete ")))
                    delete m_tiles.value(what).data();
                else if (step.startsWith(QLatin1String("make ")))
                    makeTile(what);
                else if (step.startsWith(QLatin1String("move ")))
                    m_tiles.value(what)->moveSource();
                else if (step.startsWith(QLatin1String("deliver ")))
                    deliver(what.toInt());
                else
                    qFatal("no such step: %s", qPrintable(step));
            }
        };
    }

    void addColumns()
    {
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QStringList>("plans");
        QTest::addColumn<QStringList>("taken");  // packet 1, with what the actions delivered in it
        QTest::addColumn<QStringList>("next");   // packet 9, delivered after it
    }

    void runCase()
    {
        QFETCH(QStringList, tiles);
        QFETCH(QStringList, plans);
        QFETCH(QStringList, taken);
        QFETCH(QStringList, next);
        makeTiles(tiles);
        for (const QString &line : plans)
            plan(line);
        deliver(1);
        QCOMPARE(takenLog(), taken);
        takenLog().clear();
        deliver(9);
        QCOMPARE(takenLog(), next);
    }

private slots:
    void initTestCase()
    {
        g_broadcastSocket.setLocalAddress(1, 254);
    }

    void cleanup()
    {
        for (const QPointer<ProbeTile> &tile : qAsConst(m_tiles))
            delete tile.data();
        m_tiles.clear();
        takenLog().clear();
    }

    void tileGoesWhilePacketIsHandedOut_data()
    {
        addColumns();
        using L = QStringList;
        // The tile that takes the packet goes: the one after it still gets it.
        QTest::newRow("the taking tile goes") << L{"A", "B", "C"} << L{"A: delete A"} << L{"A:1", "B:1", "C:1"}
                                              << L{"B:9", "C:9"};
        // A tile before the taking one goes: the rest keep their places.
        QTest::newRow("an earlier tile goes") << L{"A", "B", "C"} << L{"B: delete A"} << L{"A:1", "B:1", "C:1"}
                                              << L{"B:9", "C:9"};
        // A tile not reached yet goes: it gets nothing, the one after it does.
        QTest::newRow("a later tile goes") << L{"A", "B", "C"} << L{"A: delete B"} << L{"A:1", "C:1"}
                                           << L{"A:9", "C:9"};
        // Tiles of the source and of any source are handed it in the order they were made.
        QTest::newRow("among tiles of any source") << L{"A", "X*", "B", "Y*"} << L{"A: delete A"}
                                                   << L{"A:1", "X:1", "B:1", "Y:1"} << L{"X:9", "B:9", "Y:9"};
        // Every tile goes but the last: the places left are passed over.
        QTest::newRow("all others go") << L{"A", "B", "C"} << L{"A: delete B, delete A"} << L{"A:1", "C:1"}
                                       << L{"C:9"};
    }
    // A tile deleted while a packet is handed out leaves its place to the end of
    // the delivery: no later tile moves up past the walk and misses the packet.
    void tileGoesWhilePacketIsHandedOut()
    {
        runCase();
    }

    void nestedDelivery_data()
    {
        addColumns();
        using L = QStringList;
        // A tile made meanwhile asks for new lists: the inner delivery must not free
        // the list of the source that the outer one walks (the sanitizers see the read).
        QTest::newRow("a tile made, same source") << L{"A", "B", "C"} << L{"A: make D, deliver 2"}
                                                  << L{"A:1", "A:2", "B:2", "C:2", "B:1", "C:1"}
                                                  << L{"A:9", "B:9", "C:9", "D:9"};
        // A tile gone and one made among tiles of any source: lists made anew by the
        // inner delivery would shift the outer walk past a tile.
        QTest::newRow("a tile gone and one made, any source")
            << L{"W*", "X*", "Y*", "Z*"} << L{"X: delete W, make N*, deliver 2"}
            << L{"W:1", "X:1", "X:2", "Y:2", "Z:2", "Y:1", "Z:1"} << L{"X:9", "Y:9", "Z:9", "N:9"};
        // A tile filed under another source meanwhile keeps its place in both walks
        // under way; the next packet of this source no longer reaches it.
        QTest::newRow("a tile moved to another source")
            << L{"A*", "B*", "C*"} << L{"B: move A, deliver 2"} << L{"A:1", "B:1", "A:2", "B:2", "C:2", "C:1"}
            << L{"B:9", "C:9"};
        // Three deep: only the outermost delivery's end lets the lists be made anew.
        QTest::newRow("nested twice") << L{"A", "B", "C"} << L{"A: make D, deliver 2", "B: make E, deliver 3"}
                                      << L{"A:1", "A:2", "B:2", "A:3", "B:3", "C:3", "C:2", "B:1", "C:1"}
                                      << L{"A:9", "B:9", "C:9", "D:9", "E:9"};
    }
    // A delivery nested in another, after tiles came, went or changed their
    // sources: each packet reaches the tiles of its source as they stood when the
    // outer delivery began, none twice, and the next delivery sees the new ones.
    void nestedDelivery()
    {
        runCase();
    }
};

QTEST_MAIN(TestPollingDelivery)
#include "asan_pollingdelivery.moc"
