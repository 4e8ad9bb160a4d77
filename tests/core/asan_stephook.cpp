// The step seam of threaded work, set by a test while the work's thread calls
// it. Compiled with the sanitizers: a hook replaced under a call that still
// runs it (a plain std::function assigned across threads) is a use after free
// that stops the run, which a normal build would let pass unseen.

#include "core/stephook.h"

#include <QtTest>

#include <thread>

class TestStepHook : public QObject
{
    Q_OBJECT

private slots:
    // Hooks whose state lives on the heap, replaced and cleared over and over while
    // another thread calls them: every call sees a whole hook or none.
    void setWhileCalled()
    {
        StepHook<int> hook;
        std::atomic<bool> done{false};
        std::atomic<int> calls{0};
        std::thread work([&] {
            while (!done)
                hook.reach(1, nullptr);
        });
        const QString padding(64, QLatin1Char('x'));
        for (int i = 0; i < 20000 || calls == 0; ++i) {
            if (i % 7 == 6)
                hook.set(nullptr);
            else
                hook.set([&calls, padding](int step, const std::atomic<bool> &) {
                    calls += padding.size() == 64 && step == 1 ? 1 : 0;
                });
        }
        done = true;
        work.join();
        QVERIFY(calls > 0);
    }

    // A hook that holds its step: the test replaces it meanwhile without waiting, the
    // held call keeps what it captured, and it ends when the work's flag turns.
    void replacedWhileItHolds()
    {
        StepHook<int> hook;
        std::atomic<bool> cancel{false};
        std::atomic<bool> holding{false};
        std::atomic<bool> sawItsOwn{false};
        const QString mine(64, QLatin1Char('m'));
        hook.set([&holding, &sawItsOwn, mine](int, const std::atomic<bool> &stop) {
            holding = true;
            while (!stop)
                std::this_thread::yield();
            sawItsOwn = mine == QString(64, QLatin1Char('m'));
        });
        std::thread work([&] { hook.reach(3, &cancel); });
        QTRY_VERIFY(holding);
        hook.set(nullptr);
        cancel = true;
        work.join();
        QVERIFY(sawItsOwn);
    }
};

QTEST_GUILESS_MAIN(TestStepHook)
#include "asan_stephook.moc"
