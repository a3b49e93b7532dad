/*
 * Runs TOnlineUsers on a hand-moved clock, so waits of minutes pass at once and every due time is
 * exact. Most tests queue log-ins and log-outs, advance the clock through the fixture and compare
 * the rows, queues, count and timers. Some call the passes directly, which works whether or not
 * their timer is on. The last two also use real threads and the Qt event loop.
 */
#include "server/core/session/OnlineUsers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

const platform::DateTime kStart = platform::DateTime::FromParts(QDate(2026, 3, 2), QTime(8, 0));

// The list's clock reads the member clock, which is declared first so that it exists before the
// list and outlives it.
class OnlineUsersTest : public ::testing::Test {
protected:
    std::atomic<std::int64_t> clock{0};
    TOnlineUsers list{[this] { return kStart.AddMSecs(clock.load()); }};

    // Only the LoginID and the UserID made from it differ between calls; "A" gives "{U-A}".
    void Login(const QString& id, const QString& user = QStringLiteral("张三"))
    {
        list.QueueLogin(user, QStringLiteral("demo"), QStringLiteral("{U-") + id + QStringLiteral("}"), id,
                        QStringLiteral("00-11-22-33-44-55"), QStringLiteral("10.0.0.7"),
                        QStringLiteral("WS01"), QStringLiteral("QX"));
    }
    // Moves the clock in one jump and then ticks once, so a pass sees the time after the jump, not
    // the moment it fell due.
    void Advance(std::int64_t ms)
    {
        clock += ms;
        list.Tick();
    }
    QStringList RowIds() const
    {
        QStringList ids;
        for (const auto& row : list.Rows())
            ids.append(row.LoginID);
        return ids;
    }
};

} // namespace

// The steps share one list and build on each other, so their order matters; every row gives the
// full state expected after its action.
TEST_F(OnlineUsersTest, QueuesTimersAndStatusTextsThroughOneDay)
{
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    struct Step {
        const char* what;
        std::function<void()> action;
        QStringList rows, loginQueue, logoutQueue;
        int count;
        const char* status;
        bool loginOn, removeOn, refreshOn, emptyLabel;
    };
    // A is queued at 0 ms and B at 500, yet both appear at 2000, as A's log-in started the timer.
    // Logging A in again adds no row but raises the count to 3, and the log-out brings it back to
    // 2. With one row left after the removal at 3000 ms the next removal takes 1000 + 50 ms, hence
    // 1049 and then 1. Logging B out twice takes the count from 2 to 0, and the stray log-out
    // leaves it there.
    const Step steps[] = {
        {"start", [] {}, {}, {}, {}, 0, "", false, false, false, true},
        {"log-in A", [&] { Login(a); }, {}, {a}, {}, 1, "当前连接使用者总数为 1 个。", true, false, false, true},
        {"log-in B", [&] { Advance(500); Login(b); }, {}, {a, b}, {}, 2, "当前连接使用者总数为 2 个。", true, false, false, true},
        {"1999 ms after A", [&] { Advance(1499); }, {}, {a, b}, {}, 2, "当前连接使用者总数为 2 个。", true, false, false, true},
        {"log-in pass", [&] { Advance(1); }, {b, a}, {}, {}, 2, "当前连接使用者总数为 2 个。", false, false, true, false},
        {"log-out A", [&] { Login(a); list.TimerLoginPass(); list.QueueLogout(a); }, {b, a}, {}, {a}, 2,
         "当前连接使用者为 2 个。", false, true, true, false},
        {"removal pass", [&] { Advance(1000); }, {b}, {}, {}, 2, "当前连接使用者为 2 个。", false, false, true, false},
        {"log-out B", [&] { list.QueueLogout(b); list.QueueLogout(b); }, {b}, {}, {b, b}, 0, "没有使用者连接。",
         false, true, true, false},
        {"last removal", [&] { Advance(1049); Advance(1); }, {}, {}, {}, 0, "没有使用者连接。", false, false, false, true},
        {"stray log-out", [&] { list.QueueLogout(QStringLiteral("X")); }, {}, {}, {QStringLiteral("X")}, 0,
         "没有使用者连接。", false, true, false, true},
    };
    // The step's name is printed with a failed check, since all steps share these lines.
    for (const auto& s : steps) {
        s.action();
        EXPECT_EQ(RowIds(), s.rows) << s.what;
        EXPECT_EQ(list.LoginQueue(), s.loginQueue) << s.what;
        EXPECT_EQ(list.LogoutQueue(), s.logoutQueue) << s.what;
        EXPECT_EQ(list.UserCount(), s.count) << s.what;
        EXPECT_EQ(list.StatusText(), QString::fromUtf8(s.status)) << s.what;
        EXPECT_EQ(list.LoginTimer().enabled, s.loginOn) << s.what;
        EXPECT_EQ(list.RemoveTimer().enabled, s.removeOn) << s.what;
        EXPECT_EQ(list.RefreshTimer().enabled, s.refreshOn) << s.what;
        EXPECT_EQ(list.EmptyLabelVisible(), s.emptyLabel) << s.what;
    }
}

// B is added directly at 300 ms and A by the pass at 2000 ms, so A stands on top although it was
// queued first, and each LoginTime is the moment its row was made.
TEST_F(OnlineUsersTest, RowsHoldTheLoginsTextsOnceCutToTheirFieldSizes)
{
    Login(QStringLiteral("A"));
    Advance(300);
    // The fields follow TLoginData's order. Three texts are too long: the name has 70 characters
    // for 64, the IP address 20 for 15 and the MacNo 20 for 17.
    list.AddOnlineUser({QString(70, QChar(u'名')), QStringLiteral("demo"), QStringLiteral("QX"), QStringLiteral("WS02"),
                        QStringLiteral("fe80::1234:5678:9abc"), QStringLiteral("00-11-22-33-44-55-66"),
                        QStringLiteral("B"), QStringLiteral("{U-B}")});
    list.AddOnlineUser({QStringLiteral("other"), {}, {}, {}, {}, {}, QStringLiteral("B"), {}});   // same key: ignored
    Advance(1700);   // log-in pass: A goes on top
    const auto rows = list.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].LoginID, QStringLiteral("A"));
    EXPECT_EQ(rows[0].UserID, QStringLiteral("{U-A}"));
    EXPECT_EQ(rows[0].UserName, QStringLiteral("张三"));
    EXPECT_EQ(rows[0].LoginTime, kStart.AddMSecs(2000));
    EXPECT_EQ(rows[0].SysNo, QStringLiteral("QX"));
    EXPECT_EQ(rows[0].CompName, QStringLiteral("WS01"));
    EXPECT_EQ(rows[0].IPAddres, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(rows[0].MacNo, QStringLiteral("00-11-22-33-44-55"));
    EXPECT_EQ(rows[0].DBName, QStringLiteral("demo"));
    EXPECT_FALSE(rows[0].LogoutTime.has_value());
    EXPECT_TRUE(rows[0].Online);
    EXPECT_EQ(rows[1].UserName, QString(64, QChar(u'名')));
    EXPECT_EQ(rows[1].IPAddres, QStringLiteral("fe80::1234:5678"));
    EXPECT_EQ(rows[1].MacNo, QStringLiteral("00-11-22-33-44-55"));
    EXPECT_EQ(rows[1].LoginTime, kStart.AddMSecs(300));
}

// The first log-in, at 0 ms, fixes the pass at 2000 ms and the nine later ones do not move it. The
// loop ends at 1000 ms, so 999 more is still too early and 1 more is enough.
TEST_F(OnlineUsersTest, TenLoginsWithinOneSecondAppearTogether)
{
    for (int i = 0; i < 10; ++i) {
        Login(QString::number(i));
        Advance(100);
    }
    EXPECT_TRUE(list.Rows().empty());
    Advance(999);
    EXPECT_TRUE(list.Rows().empty());
    Advance(1);
    EXPECT_EQ(list.Rows().size(), 10u);
    // 10 rows * 50 + 1000.
    EXPECT_EQ(list.LoginTimer().interval, 1500);
}

TEST_F(OnlineUsersTest, LogoutWaitsForItsLogin)
{
    // First in the log-in queue: the removal pass retries until the row is in.
    Login(QStringLiteral("A"));
    list.QueueLogout(QStringLiteral("A"));
    EXPECT_TRUE(list.RemoveTimer().enabled);
    // The removal is due at 1000 ms but A is still queued, so it starts over and is due again at
    // 2000 ms, together with the log-in pass.
    Advance(1000);
    EXPECT_TRUE(list.RemoveTimer().enabled);
    EXPECT_EQ(list.LogoutQueue(), QStringList{QStringLiteral("A")});
    Advance(1000);   // both due: rows added, then removed
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_TRUE(list.LogoutQueue().isEmpty());
    EXPECT_FALSE(list.RemoveTimer().enabled);

    // Behind another log-in: this log-out leaves the removal timer off and
    // its entry waits for a later log-out.
    Login(QStringLiteral("B"));
    Login(QStringLiteral("C"));
    // C is second in the queue, so neither condition for switching the removal timer on holds.
    list.QueueLogout(QStringLiteral("C"));
    EXPECT_FALSE(list.RemoveTimer().enabled);
    Advance(10000);
    EXPECT_EQ(RowIds(), (QStringList{QStringLiteral("C"), QStringLiteral("B")}));
    EXPECT_EQ(list.LogoutQueue(), QStringList{QStringLiteral("C")});
    // No log-in is queued any more, so this log-out starts the timer, and its pass drains C's
    // entry along with B's.
    list.QueueLogout(QStringLiteral("B"));
    Advance(1000);
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_EQ(list.StatusText(), QStringLiteral("没有使用者连接。"));
}

// 100 rows give 6000 ms, just reaching the removal cap; 200 rows would give 11000, so both caps
// apply.
TEST_F(OnlineUsersTest, PassIntervalsGrowWithTheRowsUpToTheirCaps)
{
    struct Case {
        int rows;
        std::int64_t login, remove;
    } cases[] = {{1, 1050, 1050}, {100, 6000, 6000}, {200, 8000, 6000}};
    int next = 0;
    // Rows stay from case to case, so each one only tops the list up to one short of its size and
    // lets the log-in pass add the last.
    for (const auto& c : cases) {
        while (int(list.Rows().size()) < c.rows - 1)
            list.AddOnlineUser({{}, {}, {}, {}, {}, {}, QString::number(next++), {}});
        Login(QString::number(next++));
        list.TimerLoginPass();
        EXPECT_EQ(list.LoginTimer().interval, c.login) << c.rows;
        // An id without a row, so the removal pass sets its interval from an unchanged number of
        // rows.
        list.QueueLogout(QStringLiteral("none"));
        list.TimerRemovePass();
        EXPECT_EQ(list.RemoveTimer().interval, c.remove) << c.rows;
    }
}

// The refresh timer starts with the log-in pass at 2000 ms, so sweeps come at 692000 and 1382000
// ms. "dead" is last marked at 600000: the first sweep clears that mark and the second removes the
// row. "live" is marked every 600000 ms, which is shorter than the sweep interval, so each sweep
// finds a new mark.
TEST_F(OnlineUsersTest, UnmarkedSessionIsSweptWithinTwoSweeps)
{
    Login(QStringLiteral("live"));
    Login(QStringLiteral("dead"));
    Login(QStringLiteral("gone"));
    Advance(2000);
    ASSERT_EQ(list.Rows().size(), 3u);
    list.QueueLogout(QStringLiteral("gone"));   // its log-out is queued, not yet passed

    std::int64_t t = 2000, deadMarked = 0, deadRemovedAt = 0;
    for (std::int64_t step = 1000; t < 3000000; t += step) {
        if (t % OnlineUsers::MarkInterval == 0) {
            list.MarkUserOnline(QStringLiteral("live"));
            if (t <= OnlineUsers::MarkInterval) {
                list.MarkUserOnline(QStringLiteral("dead"));
                deadMarked = t;
            }
        }
        Advance(step);
        if (!deadRemovedAt && !RowIds().contains(QStringLiteral("dead")))
            deadRemovedAt = t + step;
        ASSERT_TRUE(RowIds().contains(QStringLiteral("live"))) << t;
    }
    ASSERT_EQ(deadMarked, OnlineUsers::MarkInterval);
    ASSERT_GT(deadRemovedAt, deadMarked);
    // The widest gap is two sweep intervals; the extra 1000 is the step by which the loop sees the
    // time.
    EXPECT_LE(deadRemovedAt - deadMarked, 2 * OnlineUsers::RefreshInterval + 1000);
    EXPECT_EQ(RowIds(), QStringList{QStringLiteral("live")});
    EXPECT_EQ(list.UserCount(), 1);   // 3 log-ins, 1 log-out, 1 swept
    EXPECT_EQ(list.StatusText(), QStringLiteral("当前连接使用者为 1 个。"));
}

// Rows added directly arrive marked, so the first sweep removes none. Only B is marked again, so
// the second takes A and C and clears B. These rows were never counted, which is why the last
// sweep would take the count to -1 without the clamp.
TEST_F(OnlineUsersTest, SweepClearsMarksThenRemovesUnmarkedRows)
{
    for (const char* id : {"A", "B", "C"})
        list.AddOnlineUser({{}, {}, {}, {}, {}, {}, QString::fromLatin1(id), {}});
    EXPECT_EQ(list.SweepOnlineUsers(), 0);
    list.MarkUserOnline(QStringLiteral("B"));
    list.MarkUserOnline(QStringLiteral("unknown"));
    EXPECT_EQ(list.SweepOnlineUsers(), 2);
    EXPECT_EQ(RowIds(), QStringList{QStringLiteral("B")});
    EXPECT_FALSE(list.Rows()[0].Online);

    // A sweep that empties the list: count never below 0, label shown.
    list.RefreshOnlinePass();
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_EQ(list.UserCount(), 0);
    EXPECT_EQ(list.StatusText(), QStringLiteral("没有使用者连接。"));
    EXPECT_TRUE(list.EmptyLabelVisible());
}

TEST_F(OnlineUsersTest, ConcurrentSessionsLoseNothing)
{
    std::atomic<int> changes{0};
    std::atomic<bool> offMainThread{false};
    QObject receiver;
    // Naming the receiver makes Qt queue emissions from the worker threads to the receiver's
    // thread; without it the lambda would run in the emitting thread.
    QObject::connect(&list, &TOnlineUsers::Changed, &receiver, [&] {
        ++changes;
        if (QThread::currentThread() != receiver.thread())
            offMainThread = true;
    });

    constexpr int kThreads = 8, kSessions = 150;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int s = 0; s < kSessions; ++s) {
                const QString id = QStringLiteral("%1-%2").arg(t).arg(s);
                Login(id);
                list.MarkUserOnline(id);
                // Two of every three sessions log out, leaving 50 per thread. A thread queues each
                // log-in before its log-out, so a removal pass that finds the log-in queue empty
                // also finds that row in the list.
                if (s % 3 != 0)
                    list.QueueLogout(id);
            }
            --running;
        });
    }
    // The passes run here while the workers queue, so draining and queueing compete for the mutex.
    while (running > 0) {   // the passes keep draining while sessions come and go
        list.TimerLoginPass();
        list.TimerRemovePass();
    }
    for (auto& th : threads)
        th.join();
    // Entries queued after the loop's last passes are still waiting; joining first ensures that no
    // more can follow.
    list.TimerLoginPass();
    // A last log-out starts the removal for entries left behind a later log-in.
    list.QueueLogout(QStringLiteral("none"));
    list.TimerRemovePass();

    QStringList expected;
    for (int t = 0; t < kThreads; ++t)
        for (int s = 0; s < kSessions; s += 3)
            expected.append(QStringLiteral("%1-%2").arg(t).arg(s));
    // The threads' log-ins interleave differently on each run, so both lists are sorted before
    // they are compared.
    QStringList ids = RowIds();
    ids.sort();
    expected.sort();
    EXPECT_EQ(ids, expected);
    EXPECT_TRUE(list.LoginQueue().isEmpty());
    EXPECT_TRUE(list.LogoutQueue().isEmpty());
    // 1200 log-ins less 800 log-outs, less 1 for "none", which has no row but is counted as a
    // log-out: 399, while 400 rows remain.
    EXPECT_EQ(list.UserCount(), kThreads * kSessions - (kThreads * kSessions * 2 / 3) - 1);

    QElapsedTimer waited;
    waited.start();
    // Lets queued signals arrive, for at most 5 s, so a missing one fails the test instead of
    // hanging it.
    while (changes == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    EXPECT_GT(changes.load(), 0);
    EXPECT_FALSE(offMainThread.load());
}

TEST_F(OnlineUsersTest, QtTimerDrivesThePasses)
{
    list.RunTimers();
    Login(QStringLiteral("A"));
    // Moving the test clock does not wake the QTimer, which was armed for the time left before the
    // move.
    clock += 2000;
    list.RunTimers();   // re-arm against the moved clock: the pass is due now
    QElapsedTimer waited;
    waited.start();
    while (list.Rows().empty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    EXPECT_EQ(RowIds(), QStringList{QStringLiteral("A")});
    EXPECT_TRUE(list.RefreshTimer().enabled);
    // The pass ran with the clock at 2000 ms and started the refresh timer there; the other two
    // are off, so the sweep is next, at 692000 ms.
    EXPECT_EQ(list.NextDue(), kStart.AddMSecs(2000 + OnlineUsers::RefreshInterval));
}
