/*
 * Runs a real TSocketDispatcher and its clients against each other over loopback in one process.
 * The main thread starts the dispatcher and has to keep its event loop turning, so client code,
 * which blocks on its sockets, runs on another thread, through OffMain or a std::thread paired
 * with WaitFor. FakeFactory gives accepted connections a FakeSession whose behaviour is picked by
 * the called method's name, and these sessions report into one Shared block of counters that the
 * tests read. Tests send either proper calls through ClientConnection or hand-built frames through
 * a plain QTcpSocket. A few tests need no traffic: they check the settings key, the address key
 * and the delta handed over within the process.
 */
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/AppServerCalls.h"
#include "platform/remote/ClientConnection.h"
#include "platform/remote/SocketDispatcher.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace platform;
using namespace platform::remote;
using namespace std::chrono_literals;

namespace {

// Runs client code on its own thread while this (the dispatcher's) thread
// keeps its event loop going.
void OffMain(const std::function<void()>& body)
{
    // Written by the worker before it sets done and read here only after the join, so it needs no
    // lock.
    std::exception_ptr failure;
    std::atomic<bool> done{false};
    std::thread thread([&] {
        try {
            body();
        } catch (...) {
            // An exception leaving a std::thread's function would end the process. Kept here, it
            // is rethrown on the calling thread, where gtest reports it as a failure of the
            // running test.
            failure = std::current_exception();
        }
        done = true;
    });
    // Joining straight away would stop the event loop while the body still waits for the
    // dispatcher's answers, and neither side would get on. The loop is pumped in slices of at most
    // about 5 ms until the worker is done.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    thread.join();
    // One more pass for events that arrived between the last slice and the end of the body, such
    // as a client's disconnect as it went out of scope.
    QCoreApplication::processEvents();
    if (failure)
        std::rethrow_exception(failure);
}

// Spins the event loop until cond holds or the time is up.
bool WaitFor(const std::function<bool()>& cond, std::chrono::milliseconds limit = 5000ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // zero limit, and one that comes true during the last slice still counts.
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Binding to port 0 makes the system pick an unused port. The probe closes when the function
// returns, so the number is free at that moment but not reserved.
quint16 FreePort()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

// The content depends on the row count alone, so a packet that came over the wire can be compared
// with a freshly built one. SamplePacket(2) holds the rows (0, 行0) and (1, 行1); with 0 rows only
// the two field descriptions remain.
DataPacket SamplePacket(int rows)
{
    DataPacket p;
    FieldDesc id;
    id.name = QStringLiteral("ID");
    id.type = FieldType::Integer;
    FieldDesc name;
    name.name = QStringLiteral("Name");
    name.type = FieldType::WideString;
    name.size = 40;
    p.fields = {id, name};
    for (int i = 0; i < rows; ++i)
        p.rows.push_back(PacketRow{rsUnmodified, {Variant(i), Variant(QStringLiteral("行%1").arg(i))}, {}});
    return p;
}

// A provider stand-in: GetRecords answers SamplePacket, ApplyUpdates
// refuses every inserted row of the delta.
class FakeAppServer : public AppServer {
public:
    // Record numbers in the errors count from 1: an inserted row at index 1 is reported as record
    // 2. maxErrors is ignored, so each inserted row yields an error whatever the limit. ownerData
    // is overwritten with the provider's name plus a suffix, which lets a test see that both the
    // name arrived and the value came back.
    DataPacket AS_ApplyUpdates(const QString& provider, const DataPacket& delta, int maxErrors,
                               int& errorCount, Variant& ownerData) override
    {
        QList<UpdateError> errors;
        for (std::size_t i = 0; i < delta.rows.size(); ++i)
            if (delta.rows[i].state == rsInserted)
                errors.append(UpdateError{int(i) + 1, rsInserted, QStringLiteral("重复的编码"), 7, {}, {}});
        errorCount = int(errors.size());
        ownerData = Variant(provider + QStringLiteral(":applied"));
        return EncodeUpdateErrors(delta.fields, errors);
    }
    // The out values are built from the inputs so that a test can follow them both ways: the
    // command text comes back inside params, and ownerData returns one higher than it was sent, 41
    // becoming 42. count is taken literally as the number of rows to make.
    DataPacket AS_GetRecords(const QString& provider, int count, int& recsOut, int, const QString& commandText,
                             Variant& params, Variant& ownerData) override
    {
        if (provider != QLatin1String("QX_Items"))
            throw DataError(QStringLiteral("Provider not found: ") + provider);
        DataPacket p = SamplePacket(count);
        recsOut = count;
        params = Variant(VariantArray{Variant(commandText)});
        ownerData = Variant(ownerData.ToInt() + 1);
        return p;
    }
    // QX_Rows: 12 000 rows written one at a time, as a provider writes
    // them; QX_RowsFailing: the read fails after 5 000 of them.
    bool AS_GetRecordsBinary(const QString& provider, int, int& recsOut, int, const QString&, Variant&, Variant&,
                             QByteArray& packet) override
    {
        // Answers false for a provider other than the two it writes rows for, and leaves recsOut
        // and packet untouched in that case.
        const bool failing = provider == QLatin1String("QX_RowsFailing");
        if (!failing && provider != QLatin1String("QX_Rows"))
            return false;
        FieldDesc id;
        id.name = QStringLiteral("Id");
        id.type = FieldType::Integer;
        FieldDesc name;
        name.name = QStringLiteral("Name");
        name.type = FieldType::WideString;
        name.size = 20;
        BinaryRowsWriter rows({id, name});
        for (int i = 0; i < 12000; ++i) {
            // At i == 5000 the rows 0 to 4999 are already in the writer, hence row 5001 in the
            // text. The throw comes before recsOut and packet are set, so nothing half-written
            // leaves through them.
            if (failing && i == 5000)
                throw DataError(QStringLiteral("读取第 5001 行时数据库连接已断开"));
            // Values go in between BeginRow and EndRow in the order of the fields given to the
            // writer: first the integer Id, then the Name.
            rows.BeginRow();
            rows.Integer(i);
            rows.Value(Variant(QStringLiteral("物料%1").arg(i)));
            rows.EndRow();
        }
        recsOut = 12000;
        packet = rows.Finish({}, {});
        return true;
    }
    Variant AS_DataRequest(const QString&, const Variant& data) override { return data; }
    Variant AS_GetProviderNames() override { return Variant(VariantArray{Variant("QX_Items")}); }
    Variant AS_GetParams(const QString&, Variant& ownerData) override { return Variant(VariantArray{}); }
    // Hands the row packet back unchanged, so the caller can compare the answer with what it sent
    // and check the encoding in both directions.
    DataPacket AS_RowRequest(const QString&, const DataPacket& row, int, Variant&) override { return row; }
    void AS_Execute(const QString&, const QString&, Variant& params, Variant&) override { params = Variant(1); }
};

// Meeting point for two sessions' calls.
struct Rendezvous {
    std::mutex mutex;
    std::condition_variable cv;
    int arrived = 0;
    // Counts the caller in, then waits up to 5 s for the rest. With a count of 2 the first caller
    // sees 1 and sleeps, the second raises it to 2 and wakes it, and both return true. If the
    // calls ran one after the other, the first would time out and return false. arrived is not
    // counted down again, so one Rendezvous serves one meeting.
    bool Meet(int count)
    {
        std::unique_lock lock(mutex);
        ++arrived;
        cv.notify_all();
        // The wait releases the mutex, which lets the next caller in. The predicate is tested
        // before sleeping and after each wake-up, so neither an early notify nor a spurious
        // wake-up gives a wrong answer.
        return cv.wait_for(lock, 5s, [&] { return arrived >= count; });
    }
};

// Sessions change these counters while the test thread polls them, so they are atomics. The
// sessions hold a reference to this struct, which therefore has to outlive the dispatcher that
// owns them.
struct Shared {
    // Sessions that exist right now: up in the FakeSession constructor, down in its destructor.
    // Tests wait for 0 to see that the server let go of its connections, while created only ever
    // grows.
    std::atomic<int> live{0};
    std::atomic<int> created{0};
    std::atomic<int> calls{0};
    std::atomic<int> blocking{0};    // calls inside Block
    std::atomic<int> cancelled{0};   // Cancel calls
    std::atomic<bool> requireLogin{false};   // sessions are strangers until "Login"
    Rendezvous rendezvous;
    QString lastPeer;
};

// The method name selects what a call does: echo, write back an argument, block, fail or return
// many bytes. The login state, the sequence and the cancel flag belong to one session, so a test
// can tell whether two calls reached the same one.
class FakeSession : public Session {
public:
    explicit FakeSession(Shared& shared) : m_shared(shared) { ++m_shared.live; }
    ~FakeSession() override { --m_shared.live; }

    // With requireLogin off, a session counts as logged in from the start, so only a test that
    // turns it on has to call Login.
    bool LoggedIn() const override { return !m_shared.requireLogin || m_loggedIn; }
    // Arrives while Invoke is still running on another thread, so it only counts itself and raises
    // an atomic flag. The blocking methods poll that flag about every 5 ms and return by
    // themselves.
    void Cancel() override
    {
        ++m_shared.cancelled;
        m_cancel = true;
    }

    Variant Invoke(const QString& method, VariantArray& args) override
    {
        ++m_shared.calls;
        // exchange sets the flag and returns its old value in one step, so of two calls entering
        // together one is sure to see true. ADD_FAILURE records the overlap but lets the call go
        // on.
        if (m_busy.exchange(true))
            ADD_FAILURE() << "calls of one session overlapped";
        // Lowers m_busy from a destructor because several branches leave by throwing. If the flag
        // stayed up after FailE or FailX, the session's next call would be reported as an overlap.
        struct Clear {
            std::atomic<bool>& b;
            ~Clear() { b = false; }
        } clear{m_busy};
        // The AppServer methods are sorted out first; the names compared below are this fake's
        // own.
        if (IsAppServerMethod(method))
            return InvokeAppServer(m_appServer, method, args);
        if (method == QLatin1String("Echo"))
            return Variant(VariantArray(args));
        if (method == QLatin1String("Bump")) {   // in/out: args[1] grows by args[0]
            args[1] = Variant(args[1].ToInt() + args[0].ToInt());
            return Variant(QStringLiteral("ok"));
        }
        if (method == QLatin1String("Seq")) {   // appends to the session's sequence
            // Keeps the call running for a moment, so that a second call of this session started
            // too early would run into m_busy.
            std::this_thread::sleep_for(2ms);
            m_sequence.append(args[0]);
            // Returns the whole sequence so far: after the arguments 1 and 2 the second call
            // answers {1, 2}. A lost, repeated or reordered call shows in the reply.
            return Variant(VariantArray(m_sequence));
        }
        if (method == QLatin1String("Login") || method == QLatin1String("Logout")) {
            m_loggedIn = method == QLatin1String("Login");
            return Variant(0);
        }
        if (method == QLatin1String("Block")) {   // a statement that runs until it is cancelled
            ++m_shared.blocking;
            // The 20 s bound ends the call even if no cancel comes. It lies well above the 3 s and
            // 5 s the cancel tests allow, so an uncancelled call makes them fail rather than pass
            // by waiting.
            const auto end = std::chrono::steady_clock::now() + 20s;
            while (!m_cancel && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(5ms);
            --m_shared.blocking;
            return Variant(bool(m_cancel));
        }
        if (method == QLatin1String("LateBlock")) {   // a cancel before the statement starts is lost
            // Raised before the sleep, so a test that sees it has most of the 250 ms left to send
            // a cancel that is still too early.
            ++m_shared.blocking;
            std::this_thread::sleep_for(250ms);
            // Wipes a cancel that came during the sleep. Only one arriving after this line ends
            // the loop below before its 20 s are over.
            m_cancel = false;
            const auto end = std::chrono::steady_clock::now() + 20s;
            while (!m_cancel && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(5ms);
            --m_shared.blocking;
            return Variant(bool(m_cancel));
        }
        if (method == QLatin1String("Meet"))
            return Variant(m_shared.rendezvous.Meet(2));
        if (method == QLatin1String("FailE")) {
            // Changed before the throw, so the client can check that in/out arguments travel back
            // with a failure too.
            args[0] = Variant(QStringLiteral("changed"));
            throw RemoteError(FailureChannel::LastError, QStringLiteral("用户名称或密码错误"), Variant(-2));
        }
        // A DataError rather than a RemoteError, so it names no channel itself; the client is
        // expected to receive it on the Automation channel with its text unchanged.
        if (method == QLatin1String("FailX"))
            throw DataError(QStringLiteral("未登录"));
        // The caller picks the reply's size in bytes, which lets a tiny request produce a reply
        // over a frame limit or fill the queue of pending replies.
        if (method == QLatin1String("Big"))
            return Variant(QByteArray(args[0].ToInt(), 'x'));
        throw RemoteError(FailureChannel::Automation, QStringLiteral("Unknown method ") + method);
    }

private:
    Shared& m_shared;
    std::atomic<bool> m_busy{false};
    // Once raised it stays up for the life of the session, except that LateBlock lowers it after
    // its sleep. A later Block on a cancelled session would return at once.
    std::atomic<bool> m_cancel{false};
    bool m_loggedIn = false;
    VariantArray m_sequence;
    FakeAppServer m_appServer;
};

class FakeFactory : public SessionFactory {
public:
    explicit FakeFactory(Shared& shared) : m_shared(shared) {}
    std::unique_ptr<Session> CreateSession(const PeerInfo& peer) override
    {
        // The tests listen on the loopback address only, so a peer reported with another address
        // would mean that the dispatcher passed on the wrong one.
        EXPECT_TRUE(peer.IsLoopback());
        ++m_shared.created;
        return std::make_unique<FakeSession>(m_shared);
    }

private:
    Shared& m_shared;
};

// Each test gets a dispatcher of its own, listening on a freshly picked port. Settings that apply
// to new connections have to be changed in the test body before the first client connects.
class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dispatcher.SetListenAddress(QHostAddress::LocalHost);
        port = FreePort();
        dispatcher.Start(port);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // dispatcher that did not start.
        ASSERT_TRUE(dispatcher.Active());
    }

    // Blocks until the server has answered the hello, and throws when it is refused or does not
    // come. It therefore has to run off the main thread, whose event loop the answer depends on.
    void Open(ClientConnection& c)
    {
        c.SetHost(QStringLiteral("127.0.0.1"));
        c.SetPort(port);
        c.SetConnectTimeout(3000);
        c.SetCallTimeout(10000);
        c.Open();
    }

    // A raw socket past the hello, for frames no client would send.
    std::unique_ptr<QTcpSocket> Raw(bool hello = true)
    {
        // Uses blocking waits and so belongs on a client thread as well. With hello false the
        // socket is connected but has sent nothing, for tests of what happens before the greeting.
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(s->waitForConnected(3000));
        if (hello) {
            s->write(EncodeHello({QLatin1String(ServerClassId), ProtocolVersion}));
            // Takes the server's hello off the socket, so the next ReadMessage returns the first
            // message that follows it.
            EXPECT_EQ(ReadMessage(*s).kind, MessageKind::Hello);
        }
        return s;
    }

    // Returns the first whole message, waiting up to 200 rounds of 50 ms, about 10 s. The
    // FrameReader lives only for this call, so bytes read beyond that message are dropped; use it
    // where one message is expected at a time.
    static Message ReadMessage(QTcpSocket& s)
    {
        FrameReader reader;
        for (int i = 0; i < 200; ++i) {
            if (auto body = reader.Next())
                return DecodeMessage(*body);
            // Gives up early only when nothing is left to read and the peer is gone. A Fatal
            // message sent just before the server closes is thus still read.
            if (s.bytesAvailable() == 0 && !s.waitForReadyRead(50) && s.state() != QAbstractSocket::ConnectedState)
                break;
            reader.Append(s.readAll());
        }
        throw IoError(QStringLiteral("no message"));
    }

    // Waits up to 100 rounds of 50 ms, about 5 s, for the server to close its side. The wait lets
    // the blocking socket notice the disconnect, and data that comes in meanwhile is thrown away.
    static bool Closed(QTcpSocket& s)
    {
        for (int i = 0; i < 100 && s.state() == QAbstractSocket::ConnectedState; ++i) {
            s.waitForReadyRead(50);
            s.readAll();
        }
        return s.state() != QAbstractSocket::ConnectedState;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // dispatcher and its sessions go before the factory and before shared, which the session
    // destructors still count down.
    Shared shared;
    FakeFactory factory{shared};
    TSocketDispatcher dispatcher{factory};
    quint16 port = 0;
};

} // namespace

TEST_F(DispatcherTest, CallsCarryArgumentsInOutValuesAndChannels)
{
    OffMain([&] {
        ClientConnection c;
        Open(c);
        // Values that a careless encoding would confuse: unassigned beside Null, a number too
        // large for 32 bits, a Currency that could turn into a plain number, bytes that begin with
        // a zero and therefore need their length given, and a nested array with non-ASCII text.
        const VariantArray sent{Variant(), Variant::Null(), Variant(static_cast<long long>(1) << 40),
                                Variant(Currency::FromUnits(15)), Variant(QByteArray("\0a", 2)),
                                Variant(VariantArray{Variant("套")})};
        const VariantArray echoed = c.Call(QStringLiteral("Echo"), sent).ToArray();
        // ASSERT leaves the lambda on a mismatch, so the lines below never index an answer that is
        // too short.
        ASSERT_EQ(echoed.size(), sent.size());
        EXPECT_TRUE(echoed[0].IsUnassigned());
        EXPECT_TRUE(echoed[1].IsNull());
        EXPECT_EQ(echoed[2].Type(), VariantType::Int64);
        EXPECT_EQ(echoed[3].Type(), VariantType::Currency);
        EXPECT_EQ(echoed[4].ToBytes(), QByteArray("\0a", 2));
        EXPECT_EQ(echoed[5].ToArray().at(0).ToString(), QStringLiteral("套"));

        VariantArray args{Variant(5), Variant(10)};
        // The list {1} names the positions that are in/out. Bump adds args[0] to args[1], so 5 and
        // 10 come back as 15, while the return value travels separately.
        EXPECT_EQ(c.Call(QStringLiteral("Bump"), args, {1}).ToString(), QStringLiteral("ok"));
        EXPECT_EQ(args[1].ToInt(), 15);
        args = {Variant(5), Variant(10)};
        c.Call(QStringLiteral("Bump"), args);   // not in/out: left alone
        EXPECT_EQ(args[1].ToInt(), 10);

        VariantArray failArgs{Variant("orig")};
        try {
            c.Call(QStringLiteral("FailE"), failArgs, {0});
            // Reached only if the call returned normally. It records a failure without throwing,
            // so the catch below cannot swallow it.
            ADD_FAILURE() << "no error";
        } catch (const RemoteError& e) {
            EXPECT_EQ(e.Channel(), FailureChannel::LastError);
            EXPECT_EQ(e.Message(), QStringLiteral("用户名称或密码错误"));
            EXPECT_EQ(e.Result().ToInt(), -2);
            EXPECT_EQ(failArgs[0].ToString(), QStringLiteral("changed"));
        }
        try {
            c.Call(QStringLiteral("FailX"));
            ADD_FAILURE() << "no error";
        } catch (const RemoteError& e) {
            EXPECT_EQ(e.Channel(), FailureChannel::Automation);
            EXPECT_EQ(e.Message(), QStringLiteral("未登录"));
        }
        // The connection survives failed calls.
        EXPECT_EQ(c.Call(QStringLiteral("Echo"), {Variant(1)}).ToArray().size(), 1);
    });
}

TEST_F(DispatcherTest, AppServerOverTheWire)
{
    OffMain([&] {
        ClientConnection c;
        Open(c);
        // The connection itself implements AppServer. Calling through the base interface shows
        // that a user of AppServer needs to know nothing about the wire.
        AppServer& server = c;
        int recsOut = -1;
        Variant params = Variant::Null();
        Variant ownerData = Variant(41);
        const DataPacket packet = server.AS_GetRecords(QStringLiteral("QX_Items"), 3, recsOut, grMetaData,
                                                       QStringLiteral("select 1"), params, ownerData);
        EXPECT_EQ(packet, SamplePacket(3));
        EXPECT_EQ(recsOut, 3);
        EXPECT_EQ(params.ToArray().at(0).ToString(), QStringLiteral("select 1"));
        EXPECT_EQ(ownerData.ToInt(), 42);

        DataPacket delta = SamplePacket(3);
        // Only the row at index 1 is marked as inserted, so exactly one refusal is due, and it
        // names record 2 because records are counted from 1.
        delta.rows[1].state = rsInserted;
        int errorCount = 0;
        const QList<UpdateError> errors = DecodeUpdateErrors(
            server.AS_ApplyUpdates(QStringLiteral("QX_Items"), delta, -1, errorCount, ownerData));
        EXPECT_EQ(errorCount, 1);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0].recordNo, 2);
        EXPECT_EQ(errors[0].message, QStringLiteral("重复的编码"));
        EXPECT_EQ(ownerData.ToString(), QStringLiteral("QX_Items:applied"));

        // A packet of many rows arrives in many reads and is freed after its reply is encoded.
        Variant owner(0);
        // Comparing all 20000 rows with a new SamplePacket catches a piece lost or joined wrongly
        // where one read ends and the next begins.
        const DataPacket large = server.AS_GetRecords(QStringLiteral("QX_Items"), 20000, recsOut, 0, {}, params, owner);
        EXPECT_EQ(large, SamplePacket(20000));

        EXPECT_EQ(server.AS_GetProviderNames().ToArray().at(0).ToString(), QStringLiteral("QX_Items"));
        // The delta still has its inserted row, so equality also covers the row states and not
        // just the values.
        EXPECT_EQ(server.AS_RowRequest(QStringLiteral("QX_Items"), delta, xrpRefresh, ownerData), delta);
        server.AS_Execute(QStringLiteral("QX_Items"), QString(), params, ownerData);
        EXPECT_EQ(params.ToInt(), 1);
        try {
            server.AS_GetRecords(QStringLiteral("QX_None"), 1, recsOut, 0, {}, params, ownerData);
            ADD_FAILURE() << "no error";
        } catch (const RemoteError& e) {
            EXPECT_EQ(e.Channel(), FailureChannel::Automation);
            EXPECT_TRUE(e.Message().contains("QX_None"));
        }
    });
}

// A read that fails after thousands of rows were written fails a dataset's
// open over the wire with the read's own text; the dataset is left closed
// and opens again.
TEST_F(DispatcherTest, AReadFailingMidwayFailsTheDataSetsOpenWithItsText)
{
    OffMain([&] {
        ClientConnection c;
        Open(c);
        ClientDataSet ds(QStringLiteral("cdsWire"));
        ds.SetRemoteServer(&c);
        ds.SetProviderName(QStringLiteral("QX_RowsFailing"));
        try {
            ds.Open();
            ADD_FAILURE() << "the open did not fail";
        } catch (const Error& e) {
            // Compared with the full text, so a prefix added on the way to the dataset would fail
            // here too.
            EXPECT_EQ(e.Message(), QStringLiteral("读取第 5001 行时数据库连接已断开"));
        }
        EXPECT_FALSE(ds.Active());
        ds.SetProviderName(QStringLiteral("QX_Rows"));
        ds.Open();
        // Rows are numbered from 0, so 12000 rows end with 物料11999. Checking the last name as well
        // as the count shows that the tail arrived whole.
        EXPECT_EQ(ds.RecordCount(), 12000);
        ds.Last();
        EXPECT_EQ(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("物料11999"));
    });
}

// The client resolves a host name, and sends and receives frames larger
// than the socket buffers take at once.
TEST_F(DispatcherTest, HostNamesAndLargeFramesBothWays)
{
    OffMain([&] {
        ClientConnection c;
        c.SetHost(QStringLiteral("localhost"));
        c.SetPort(port);
        c.SetConnectTimeout(3000);
        c.SetCallTimeout(10000);
        c.Open();
        // 8 MiB of bytes that rise by 7 and wrap at 256 (0, 7, 14, up to 252, then 3), so a piece
        // left unfilled or shifted by a few bytes changes the comparison.
        QByteArray bytes(8 * 1024 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        const VariantArray echoed = c.Call(QStringLiteral("Echo"), {Variant(bytes)}).ToArray();
        ASSERT_EQ(echoed.size(), 1);
        EXPECT_TRUE(echoed[0].ToBytes() == bytes);

        ClientConnection nowhere;
        // The top-level name .invalid is reserved and does not resolve, so this open fails at the
        // look-up and the port given is not used.
        nowhere.SetHost(QStringLiteral("no-such-host.invalid"));
        nowhere.SetPort(port);
        nowhere.SetConnectTimeout(3000);
        EXPECT_THROW(nowhere.Open(), IoError);
        EXPECT_FALSE(nowhere.Connected());
    });
}

// The class id is checked through ClientConnection, the version through a raw socket that can
// announce one higher than ProtocolVersion. In both cases the refusal comes before a session is
// made, which is why created stays 0 at the end.
TEST_F(DispatcherTest, WrongClassIdOrVersionIsRefused)
{
    OffMain([&] {
        ClientConnection c;
        c.SetServerGUID(QStringLiteral("{00000000-1111-2222-3333-444444444444}"));
        try {
            Open(c);
            ADD_FAILURE() << "hello accepted";
        } catch (const ProtocolError& e) {
            EXPECT_TRUE(e.Message().contains("{00000000-1111-2222-3333-444444444444}"));
        }
        EXPECT_FALSE(c.Connected());

        auto raw = Raw(false);
        raw->write(EncodeHello({QLatin1String(ServerClassId), ProtocolVersion + 1}));
        const Message answer = ReadMessage(*raw);
        EXPECT_EQ(answer.kind, MessageKind::Fatal);
        EXPECT_TRUE(answer.fatal.message.contains("version"));
        EXPECT_TRUE(Closed(*raw));
    });
    EXPECT_EQ(shared.created, 0);
}

// Every bad frame goes out on a connection of its own while one good connection stays open. After
// each case the good one has to answer still, which shows that the damage stays with the sender.
TEST_F(DispatcherTest, BadFramesCloseOnlyTheirConnection)
{
    dispatcher.SetMaxFrameSize(1 << 20);   // applies to connections accepted from now on

    // Just a header that announces 1048577 bytes, one more than the limit of 1048576. No body
    // follows, so the server has to refuse on the header alone instead of waiting for the rest.
    QByteArray oversized(FrameHeaderSize, Qt::Uninitialized);
    qToBigEndian<quint32>((1u << 20) + 1, oversized.data());
    const QByteArray request = EncodeRequest(RequestMessage{1, QStringLiteral("Echo"), {Variant(1)}, {}});
    // Two bytes are cut from the end of the body and the length in the header is lowered to match.
    // With the old length the server would wait for two more bytes; this way it gets a complete
    // frame whose CBOR ends too early.
    QByteArray truncatedCbor = request.left(request.size() - 2);
    qToBigEndian<quint32>(quint32(truncatedCbor.size() - FrameHeaderSize), truncatedCbor.data());
    QByteArray garbage(FrameHeaderSize, Qt::Uninitialized);
    // The length 3 matches the three bytes appended next, so the frame itself is well formed and
    // only its content cannot be decoded.
    qToBigEndian<quint32>(3, garbage.data());
    garbage.append("\xff\xfe\xfd");

    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"oversized header", oversized},
        {"truncated CBOR", truncatedCbor},
        {"not CBOR", garbage},
        {"hello twice", EncodeHello({QLatin1String(ServerClassId), ProtocolVersion})},
    };
    OffMain([&] {
        ClientConnection good;
        Open(good);
        for (const auto& [name, bytes] : cases) {
            SCOPED_TRACE(name);
            // Raw has already exchanged the hello here, which is what makes the last case a second
            // one.
            auto raw = Raw();
            raw->write(bytes);
            EXPECT_EQ(ReadMessage(*raw).kind, MessageKind::Fatal);
            EXPECT_TRUE(Closed(*raw));
            EXPECT_EQ(good.Call(QStringLiteral("Echo"), {Variant(name)}).ToArray().at(0).ToString(),
                      QString::fromLatin1(name));
        }
        // A frame cut off by the peer going away: the server just drops it.
        auto raw = Raw();
        raw->write(request.left(request.size() / 2));
        raw->waitForBytesWritten(1000);
        raw->abort();
        // A request before the hello.
        auto early = Raw(false);
        early->write(request);
        EXPECT_EQ(ReadMessage(*early).kind, MessageKind::Fatal);
        EXPECT_TRUE(Closed(*early));
        EXPECT_EQ(good.Call(QStringLiteral("Echo"), {Variant(2)}).ToArray().at(0).ToInt(), 2);

        // A reply over the limit comes back as a failure, not a broken frame.
        try {
            // 2 << 20 asks for a 2 MiB reply against the 1 MiB limit set above. Only this call
            // fails; the connection stays usable.
            good.Call(QStringLiteral("Big"), {Variant(2 << 20)});
            ADD_FAILURE() << "no error";
        } catch (const RemoteError& e) {
            EXPECT_EQ(e.Channel(), FailureChannel::Automation);
        }
        EXPECT_TRUE(good.Connected());
    });
    // The server learns of the clients' disconnects through its event loop, after OffMain has
    // returned, so the sessions vanish a little later and the count has to be waited for.
    EXPECT_TRUE(WaitFor([&] { return shared.live == 0; })) << "sessions left: " << shared.live;
}

TEST_F(DispatcherTest, APeerThatNeverSaysHelloIsClosed)
{
    dispatcher.SetHelloTimeout(150ms);   // applies to connections accepted from now on
    OffMain([&] {
        auto silent = Raw(false);
        EXPECT_EQ(ReadMessage(*silent).kind, MessageKind::Fatal);
        EXPECT_TRUE(Closed(*silent));
        ClientConnection good;
        Open(good);
        std::this_thread::sleep_for(300ms);   // past the time-out: a greeted session stays
        EXPECT_EQ(good.Call(QStringLiteral("Echo"), {Variant(3)}).ToArray().at(0).ToInt(), 3);
    });
    EXPECT_TRUE(WaitFor([&] { return shared.live == 0; }));
}

// Checks two rules that pull in opposite directions: calls within one session run strictly one
// after another, while calls of different sessions may be inside the server at the same time.
TEST_F(DispatcherTest, CallsOfASessionStayInOrderAndSessionsRunConcurrently)
{
    OffMain([&] {
        // Pipelined requests: answered in order, one at a time.
        auto raw = Raw();
        QByteArray batch;
        for (int i = 1; i <= 20; ++i)
            batch += EncodeRequest(RequestMessage{quint64(i), QStringLiteral("Seq"), {Variant(i)}, {}});
        // All 20 requests go out in one write, so the server has the later ones at hand while the
        // first still runs. Reply number 3 must carry the id 3 and the sequence {1, 2, 3}.
        raw->write(batch);
        FrameReader reader;
        // expected moves on only when a whole message was decoded. One read may hold several
        // replies or part of one, so the reader is emptied before more bytes are waited for.
        for (int expected = 1; expected <= 20;) {
            if (auto body = reader.Next()) {
                const Message m = DecodeMessage(*body);
                ASSERT_EQ(m.kind, MessageKind::Reply);
                EXPECT_EQ(m.reply.id, quint64(expected));
                const VariantArray seq = m.reply.result.ToArray();
                ASSERT_EQ(seq.size(), expected);
                for (int i = 0; i < expected; ++i)
                    EXPECT_EQ(seq[i].ToInt(), i + 1);
                ++expected;
                continue;
            }
            ASSERT_TRUE(raw->waitForReadyRead(5000));
            reader.Append(raw->readAll());
        }
    });
    OffMain([&] {
        // Both calls must be inside the server at once to meet.
        Variant a, b;
        // The second caller needs a connection and a thread of its own, because two calls on one
        // session would never overlap. b is written by that thread and read only after the join.
        std::thread other([&] {
            ClientConnection c;
            Open(c);
            b = c.Call(QStringLiteral("Meet"));
        });
        ClientConnection c;
        Open(c);
        a = c.Call(QStringLiteral("Meet"));
        other.join();
        EXPECT_TRUE(a.ToBool());
        EXPECT_TRUE(b.ToBool());
    });
}

TEST_F(DispatcherTest, ClosedConnectionsDestroyTheirSessions)
{
    // These flags order the two threads: opened says that a is closed and b still open, and
    // release keeps b waiting until the dispatcher has closed.
    std::atomic<bool> opened{false}, release{false};
    std::thread client([&] {
        ClientConnection a, b;
        Open(a);
        Open(b);
        a.Call(QStringLiteral("Echo"));
        b.Call(QStringLiteral("Echo"));
        a.Close();
        opened = true;
        while (!release)
            std::this_thread::sleep_for(5ms);
        EXPECT_THROW(b.Call(QStringLiteral("Echo")), IoError);   // closed by the server
    });
    // The session and the connection are counted separately, so both have to fall to 1, which
    // shows that the end of a took both away and left b alone.
    EXPECT_TRUE(WaitFor([&] { return opened && shared.live == 1 && dispatcher.ConnectionCount() == 1; }));
    dispatcher.Close();   // ends the other one before it returns
    EXPECT_EQ(shared.live, 0);
    EXPECT_EQ(dispatcher.ConnectionCount(), 0);
    EXPECT_FALSE(dispatcher.Active());
    // Set only after Close has returned, so b's next call is sure to meet a closed server. Without
    // it the client thread would never end and the join would hang.
    release = true;
    client.join();
}

TEST_F(DispatcherTest, IdleConnectionsAreClosedAfterTimeout)
{
    dispatcher.SetIdleClock(20ms, 100ms);   // a Timeout "minute" of 100 ms
    // 2 of the shortened minutes make 200 ms. The busy client pauses about 30 ms between calls and
    // stays below that, while the idle one is silent for at least 450 ms.
    dispatcher.SetTimeout(2);
    OffMain([&] {
        ClientConnection idle, busy;
        Open(idle);
        Open(busy);
        idle.Call(QStringLiteral("Echo"));
        for (int i = 0; i < 15; ++i) {   // 450 ms of calls 30 ms apart
            busy.Call(QStringLiteral("Echo"));
            std::this_thread::sleep_for(30ms);
        }
        EXPECT_THROW(idle.Call(QStringLiteral("Echo")), IoError);
        EXPECT_FALSE(idle.Connected());
        EXPECT_NO_THROW(busy.Call(QStringLiteral("Echo")));
    });
    EXPECT_TRUE(WaitFor([&] { return shared.live == 0; }));
}

// Goes through the life of a port's settings key: written with defaults on the first start, read
// on the next one, and left alone when the dispatcher moves to another port.
TEST(DispatcherSettings, FirstStartWritesThePerPortKey)
{
    Shared shared;
    FakeFactory factory(shared);
    const quint16 port = FreePort();
    EXPECT_EQ(TSocketDispatcher::SettingsKey(52111), QStringLiteral("\\SOFTWARE\\Brenmark\\Orvex\\NWA\\Service\\52111"));
    {
        // The inner scope destroys this dispatcher before the key is read, so what the checks
        // below find was stored and not merely held in memory.
        TSocketDispatcher dispatcher(factory);
        dispatcher.SetListenAddress(QHostAddress::LocalHost);
        dispatcher.Start(port);
        EXPECT_EQ(dispatcher.ListenPort(), port);
        EXPECT_EQ(dispatcher.ThreadCacheSize(), 10);
        EXPECT_EQ(dispatcher.Timeout(), 0);
    }
    Settings key(SettingsScope::Machine, TSocketDispatcher::SettingsKey(port));
    EXPECT_EQ(key.ReadInteger(QStringLiteral("Port")), port);
    EXPECT_EQ(key.ReadInteger(QStringLiteral("ThreadCacheSize")), 10);
    EXPECT_EQ(key.ReadString(QStringLiteral("InterceptGUID")), QStringLiteral("{45B33465-CF2F-4BDB-B2A4-CFB343662626}"));
    EXPECT_EQ(key.ReadInteger(QStringLiteral("Timeout")), 0);

    // An existing key is read, not rewritten; InterceptGUID stays fixed.
    key.WriteInteger(QStringLiteral("Timeout"), 5);
    key.WriteInteger(QStringLiteral("ThreadCacheSize"), 2);
    key.WriteString(QStringLiteral("InterceptGUID"), QStringLiteral("{other}"));
    // Written out before the second Start, which is to pick up these changed values.
    key.Flush();
    const quint16 other = FreePort();
    key.WriteInteger(QStringLiteral("Port"), other);   // the key's Port is where it listens
    key.Flush();
    TSocketDispatcher dispatcher(factory);
    dispatcher.SetListenAddress(QHostAddress::LocalHost);
    // The port passed in selects the key, and the Port value inside that key decides where to
    // listen. Since it now says other, the dispatcher ends up there and not on port.
    dispatcher.Start(port);
    EXPECT_EQ(dispatcher.ListenPort(), other);
    EXPECT_EQ(dispatcher.Timeout(), 5);
    EXPECT_EQ(dispatcher.ThreadCacheSize(), 2);
    // The property keeps its fixed value although the key says {other}, and the next line checks
    // that the key's own text was not corrected either.
    EXPECT_EQ(dispatcher.InterceptGUID(), QStringLiteral("{45B33465-CF2F-4BDB-B2A4-CFB343662626}"));
    EXPECT_EQ(key.ReadString(QStringLiteral("InterceptGUID")), QStringLiteral("{other}"));

    // Another port: a key of its own, the old one left as it is.
    const quint16 next = FreePort();
    // Start on a dispatcher that is already running moves it. The new port has no key yet, so the
    // Timeout is the default 0 again instead of the 5 read from the old key.
    dispatcher.Start(next);
    EXPECT_EQ(dispatcher.ListenPort(), next);
    EXPECT_EQ(dispatcher.Timeout(), 0);
    EXPECT_TRUE(Settings(SettingsScope::Machine, TSocketDispatcher::SettingsKey(next)).KeyExists());
    EXPECT_EQ(key.ReadInteger(QStringLiteral("Timeout")), 5);

    // The key that sends its port elsewhere goes: a later test handed the same free port would listen on `other`.
    key.DeleteKey();
    key.Flush();
}

// What counts is which key gets written, as the default port itself may be taken on the machine.
// Both 0 and -5 have to lead to the key of 52111 and must not leave one under their own number.
TEST(DispatcherSettings, PortZeroOrNegativeMeansTheDefault)
{
    Shared shared;
    FakeFactory factory(shared);
    for (int port : {0, -5}) {
        TSocketDispatcher dispatcher(factory);
        dispatcher.SetListenAddress(QHostAddress::LocalHost);
        try {
            dispatcher.Start(port);
            EXPECT_EQ(dispatcher.ListenPort(), 52111);
        } catch (const IoError&) {
            // 52111 taken by someone else on this machine: the key is still the default one.
        }
        EXPECT_TRUE(Settings(SettingsScope::Machine, TSocketDispatcher::SettingsKey(52111)).KeyExists());
        EXPECT_FALSE(Settings(SettingsScope::Machine, TSocketDispatcher::SettingsKey(port)).KeyExists());
    }
}

// Two ways to get no greeting: nothing listens on the port, or something accepts the connection
// and stays silent. Both must end in an IoError and leave the connection closed.
TEST(ClientConnectionOpen, UnreachableOrSilentServerFailsInTime)
{
    ClientConnection c;
    c.SetHost(QStringLiteral("127.0.0.1"));
    c.SetPort(FreePort());   // nobody listens
    c.SetConnectTimeout(1000);
    EXPECT_THROW(c.Open(), IoError);
    EXPECT_FALSE(c.Connected());
    // Call does not open a closed connection by itself; it throws.
    EXPECT_THROW(c.Call(QStringLiteral("GetDBInfo")), IoError);

    QTcpServer silent;   // accepts (in the kernel's backlog) but never answers the hello
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    c.SetPort(silent.serverPort());
    c.SetConnectTimeout(200);
    EXPECT_THROW(c.Open(), IoError);
    EXPECT_FALSE(c.Connected());
}

TEST(DispatcherSettings, PortInUseFailsWithTheSystemMessage)
{
    Shared shared;
    FakeFactory factory(shared);
    QTcpServer holder;
    // Holds the same loopback address and port for the whole test, so the dispatcher's own listen
    // has to fail.
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    TSocketDispatcher dispatcher(factory);
    dispatcher.SetListenAddress(QHostAddress::LocalHost);
    try {
        dispatcher.Start(holder.serverPort());
        ADD_FAILURE() << "started on a port in use";
    } catch (const IoError& e) {
        // The wording comes from the system and differs between machines, so only its presence is
        // checked.
        EXPECT_FALSE(e.Message().isEmpty());
    }
    EXPECT_FALSE(dispatcher.Active());
}

TEST_F(DispatcherTest, StrangersAreHeldToSmallFramesAndMustLogInInTime)
{
    // Set before the first client connects, so its session is a stranger from the start.
    shared.requireLogin = true;
    dispatcher.SetLoginTimeout(300ms);   // applies to connections accepted from now on
    // 100 KiB lies above the 64 KiB allowed before the log-in and below the port's own limit, so
    // the same payload is refused once and accepted once.
    const QByteArray payload(100 * 1024, 'p');
    OffMain([&] {
        // A frame over 64 KiB before the log-in closes the connection.
        auto stranger = Raw();
        stranger->write(EncodeRequest(RequestMessage{1, QStringLiteral("Echo"), {Variant(payload)}, {}}));
        EXPECT_EQ(ReadMessage(*stranger).kind, MessageKind::Fatal);
        EXPECT_TRUE(Closed(*stranger));

        // After the log-in the port's limit applies, and the time-out no longer does.
        ClientConnection member;
        Open(member);
        EXPECT_EQ(member.Call(QStringLiteral("Login")).ToInt(), 0);
        // Longer than the 300 ms log-in time-out, so the next call would fail if the clock still
        // ran for a member.
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(member.Call(QStringLiteral("Echo"), {Variant(payload)}).ToArray().at(0).ToBytes().size(),
                  payload.size());
        // Logged out, it is a stranger again, with the time-out anew.
        member.Call(QStringLiteral("Logout"));
        // Twice the time-out counted from the Logout, so the server has closed the connection by
        // the time of the next call.
        std::this_thread::sleep_for(600ms);
        EXPECT_THROW(member.Call(QStringLiteral("Echo"), {Variant(1)}), Error);

        // A greeted peer that never logs in is closed.
        auto idle = Raw();
        EXPECT_EQ(ReadMessage(*idle).kind, MessageKind::Fatal);
        EXPECT_TRUE(Closed(*idle));
    });
    EXPECT_TRUE(WaitFor([&] { return shared.live == 0; }));
}

TEST_F(DispatcherTest, ConnectionsBeyondTheCapAreRefused)
{
    dispatcher.SetMaxConnections(2);
    OffMain([&] {
        ClientConnection a, b;
        Open(a);
        Open(b);
        // No hello is sent: the refusal is expected in answer to the connection itself, before the
        // peer has said anything.
        auto third = Raw(false);
        const Message refusal = ReadMessage(*third);
        EXPECT_EQ(refusal.kind, MessageKind::Fatal);
        EXPECT_TRUE(Closed(*third));
        EXPECT_EQ(a.Call(QStringLiteral("Echo"), {Variant(1)}).ToArray().at(0).ToInt(), 1);
        // A closed connection frees its place.
        b.Close();
        // The server handles the disconnect in its own event loop, so the place becomes free only
        // shortly after Close has returned.
        std::this_thread::sleep_for(300ms);
        ClientConnection c;
        Open(c);
        EXPECT_EQ(c.Call(QStringLiteral("Echo"), {Variant(2)}).ToArray().at(0).ToInt(), 2);
    });
}

// One address holding its limit does not keep another machine out.
TEST_F(DispatcherTest, OneAddressHoldsNoMoreThanItsLimit)
{
    dispatcher.SetMaxConnectionsPerAddress(2);
    OffMain([&] {
        ClientConnection a, b;
        Open(a);
        Open(b);
        auto third = Raw(false);
        const Message refusal = ReadMessage(*third);
        ASSERT_EQ(refusal.kind, MessageKind::Fatal);
        EXPECT_TRUE(refusal.fatal.message.contains(u"同一地址")) << refusal.fatal.message.toStdString();
        EXPECT_TRUE(Closed(*third));

        // Another address of the machine (loopback is 127.0.0.0/8) logs in meanwhile.
        QTcpSocket other;
        ASSERT_TRUE(other.bind(QHostAddress(QStringLiteral("127.0.0.2"))));
        other.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(other.waitForConnected(3000));
        other.write(EncodeHello({QLatin1String(ServerClassId), ProtocolVersion}));
        EXPECT_EQ(ReadMessage(other).kind, MessageKind::Hello);
        other.write(EncodeRequest(RequestMessage{1, QStringLiteral("Login"), {}, {}}));
        EXPECT_EQ(ReadMessage(other).kind, MessageKind::Reply);
        EXPECT_EQ(a.Call(QStringLiteral("Echo"), {Variant(1)}).ToArray().at(0).ToInt(), 1);

        // A closed connection gives its address the place back.
        b.Close();
        std::this_thread::sleep_for(300ms);
        ClientConnection c;
        Open(c);
        EXPECT_EQ(c.Call(QStringLiteral("Echo"), {Variant(2)}).ToArray().at(0).ToInt(), 2);
    });
}

// A caller whose calls run the server in this process hands the delta over
// as it is: the server applies that very packet, not a decoded copy; a value
// equal to the handing's token but not the handing's own (as a peer would
// send it) is decoded as any packet, and refused.
TEST(InProcessDelta, TheServerAppliesTheHandedPacketAndNoLookAlike)
{
    class Recording : public FakeAppServer {
    public:
        // Holds the address of the delta the server was given. It is only compared, not followed,
        // because a decoded copy need not live longer than its call.
        const DataPacket* seen = nullptr;
        DataPacket AS_ApplyUpdates(const QString& provider, const DataPacket& delta, int maxErrors, int& errorCount,
                                   Variant& ownerData) override
        {
            seen = &delta;
            return FakeAppServer::AS_ApplyUpdates(provider, delta, maxErrors, errorCount, ownerData);
        }
    } server;
    bool lookAlikeRefused = false;
    AppServerCaller caller([&](const QString& method, VariantArray& args, const QList<int>&) {
        VariantArray forged = args;
        // Builds the token anew from the same bytes, so it is equal in content but sits in a
        // different buffer. This is how it would look after coming from a peer.
        forged[1] = Variant(QByteArray(args[1].ToBytes().constData(), args[1].ToBytes().size()));
        try {
            InvokeAppServer(server, method, forged);
        } catch (const Error&) {
            // An error alone is not enough: seen must still be null, which shows that the
            // look-alike was stopped before AS_ApplyUpdates was reached.
            lookAlikeRefused = server.seen == nullptr;
        }
        VariantArray copied = args;   // as the session's request holds them
        const Variant result = InvokeAppServer(server, method, copied);
        // The out values, such as the error count and the owner data, are written into the
        // argument array, so the copy has to go back to the caller or they would be lost.
        args = copied;
        return result;
    });
    caller.HandDeltasInProcess(true);
    DataPacket delta = SamplePacket(3);
    delta.rows[1].state = rsInserted;
    int errors = 0;
    Variant owner;
    const DataPacket reply = caller.AS_ApplyUpdates(QStringLiteral("QX_Items"), delta, -1, errors, owner);
    EXPECT_TRUE(lookAlikeRefused);
    // Compares addresses and not contents: an equal packet that had been encoded and decoded would
    // live elsewhere and fail here.
    EXPECT_EQ(server.seen, &delta);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(DecodeUpdateErrors(reply).size(), 1);
    EXPECT_EQ(owner.ToString(), QStringLiteral("QX_Items:applied"));
    // Handed once: a call after it encodes again.
    server.seen = nullptr;
    // This caller does not have HandDeltasInProcess turned on, so the delta is encoded and the
    // server gets a decoded packet at another address.
    AppServerCaller plain([&](const QString& method, VariantArray& args, const QList<int>&) {
        return InvokeAppServer(server, method, args);
    });
    plain.AS_ApplyUpdates(QStringLiteral("QX_Items"), delta, -1, errors, owner);
    ASSERT_NE(server.seen, nullptr);
    EXPECT_NE(server.seen, &delta);
}

// An IPv4 address gives the same key when written in its IPv6-mapped form, and each IPv4 address
// counts for itself. IPv6 addresses that agree in their first four groups, 64 bits, share a key:
// 2001:db8:1:2::1 and 2001:db8:1:2:ffff::9 count as one, while 2001:db8:1:3::1 differs in the
// fourth group.
TEST(DispatcherAddressKey, CountsIPv4AsItselfAndIPv6ByItsPrefix)
{
    const auto key = [](const char* text) { return TSocketDispatcher::AddressKey(QHostAddress(QString::fromLatin1(text))); };
    EXPECT_EQ(key("10.0.0.5"), key("::ffff:10.0.0.5"));
    EXPECT_NE(key("10.0.0.5"), key("10.0.0.6"));
    EXPECT_EQ(key("2001:db8:1:2::1"), key("2001:db8:1:2:ffff::9"));
    EXPECT_NE(key("2001:db8:1:2::1"), key("2001:db8:1:3::1"));
}

TEST_F(DispatcherTest, APeerThatDoesNotReadItsRepliesIsNoLongerRead)
{
    // 1 MiB is reached by four replies of 256 KiB; what is answered beyond that has to fit into
    // the sockets' buffers.
    dispatcher.SetMaxPendingReplyBytes(1 << 20);
    constexpr int Requests = 2000;
    constexpr int ReplyBytes = 256 * 1024;   // 500 MB of replies in all
    // Declared outside OffMain so the connection stays open, with its replies unread, while the
    // main thread watches the counter.
    std::unique_ptr<QTcpSocket> greedy;
    OffMain([&] {
        greedy = Raw();
        QByteArray requests;
        for (int i = 0; i < Requests; ++i)
            requests += EncodeRequest(RequestMessage{quint64(i + 1), QStringLiteral("Big"), {Variant(ReplyBytes)}, {}});
        greedy->write(requests);
        greedy->waitForBytesWritten(200);
    });
    // The server answers what fits in its limit and the sockets' buffers, then waits.
    WaitFor([&] { return false; }, 1500ms);
    const int answered = shared.calls;
    EXPECT_GT(answered, 0);
    // 200 replies would be 50 MiB, far more than the limit plus ordinary socket buffers, and still
    // only a tenth of what was requested.
    EXPECT_LT(answered, 200) << "the server kept reading requests whose replies nobody takes";
    // A second client gets its answer while the first is stalled, so holding back one connection
    // does not hold back the others.
    OffMain([&] {
        ClientConnection other;
        Open(other);
        EXPECT_EQ(other.Call(QStringLiteral("Echo"), {Variant(5)}).ToArray().at(0).ToInt(), 5);
    });
    greedy->abort();
    EXPECT_TRUE(WaitFor([&] { return shared.live == 0; }));
}

TEST_F(DispatcherTest, CallsOfClosedConnectionsAndOfAStoppingServerAreCancelled)
{
    std::unique_ptr<QTcpSocket> raw;
    OffMain([&] {
        raw = Raw();
        raw->write(EncodeRequest(RequestMessage{1, QStringLiteral("Block"), {}, {}}));
        raw->waitForBytesWritten(1000);
    });
    // The call has to be inside Block before the socket is dropped, or there would be no running
    // call to cancel.
    ASSERT_TRUE(WaitFor([&] { return shared.blocking == 1; }));
    raw->abort();
    // Cancelled exactly once and its session destroyed within 3 s, far sooner than the 20 s after
    // which Block would end on its own.
    EXPECT_TRUE(WaitFor([&] { return shared.cancelled == 1 && shared.live == 0; }, 3000ms));

    // Close cancels what runs, so the server stops at once.
    std::thread client([&] {
        ClientConnection c;
        Open(c);
        try {
            c.Call(QStringLiteral("Block"));
        } catch (const Error&) {
            // the server went away
        }
    });
    // The first call has left Block by now and lowered the counter, so a 1 here can only be the
    // second one.
    ASSERT_TRUE(WaitFor([&] { return shared.blocking == 1; }));
    const auto start = std::chrono::steady_clock::now();
    dispatcher.Close();
    // Close waits for the running call, so the time it takes shows whether the cancel worked: an
    // uncancelled Block would hold it up for about 20 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(shared.cancelled, 2);
    client.join();
}

// A cancel that reaches a call before its statement has started is lost (the
// database has nothing to cancel yet): the stopping server cancels again
// until the call has returned.
TEST_F(DispatcherTest, AStoppingServerCancelsACallAgainUntilItReturns)
{
    std::thread client([&] {
        ClientConnection c;
        Open(c);
        try {
            c.Call(QStringLiteral("LateBlock"));
        } catch (const Error&) {
            // the server went away
        }
    });
    // blocking goes up before LateBlock's 250 ms sleep, so Close begins inside that window and its
    // first cancel is the one that gets wiped.
    ASSERT_TRUE(WaitFor([&] { return shared.blocking == 1; }));
    const auto start = std::chrono::steady_clock::now();
    dispatcher.Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // At least two: the one that was lost and the one that ended the call. How many more came in
    // between depends on timing.
    EXPECT_GE(shared.cancelled, 2);
    client.join();
}

// The server's side of a connection has TCP keep-alive on: Linux shows its
// keep-alive timer (timer kind 2) in /proc/net/tcp while the socket is idle.
TEST_F(DispatcherTest, ServerSocketsKeepAlive)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.exists())
        GTEST_SKIP() << "no /proc/net/tcp";
    std::unique_ptr<QTcpSocket> raw;
    OffMain([&] { raw = Raw(); });
    // The table writes ports as four upper-case hexadecimal digits after a colon, so port 8080
    // would read :1F90.
    const QString local = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    const QString remote = QStringLiteral(":%1").arg(raw->localPort(), 4, 16, QLatin1Char('0')).toUpper();
    QString timer;
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).simplified().split(u' ');
        // Both ends of a loopback connection are in the table. The local field must end with the
        // dispatcher's port and the remote one with the client's, which picks the server's end;
        // the client's has them the other way round. Field 5 is the timer, with its kind before
        // the colon.
        if (fields.size() > 5 && fields[1].endsWith(local) && fields[2].endsWith(remote))
            timer = fields[5];
    }
    EXPECT_TRUE(timer.startsWith(QStringLiteral("02:"))) << "timer field: " << timer.toStdString();
    raw->abort();
}

// StartCall sends a request and returns without its answer, which FinishCall delivers later. All
// calls here share one connection and so one session, which is why the Seq replies show the order
// in which the server ran them.
TEST_F(DispatcherTest, StartedCallsAreAnsweredInOrderAroundOtherCalls)
{
    OffMain([&] {
        ClientConnection c;
        Open(c);
        const auto sequence = [](const Variant& v) {
            QList<int> values;
            for (const Variant& x : v.ToArray())
                values << x.ToInt();
            return values;
        };
        PendingCall first = c.StartCall(QStringLiteral("Seq"), {Variant(1)});
        PendingCall second = c.StartCall(QStringLiteral("Seq"), {Variant(2)});
        EXPECT_TRUE(first.Pending());
        // A call in between takes the started replies first and gets its own.
        EXPECT_EQ(sequence(c.Call(QStringLiteral("Seq"), {Variant(3)})), (QList<int>{1, 2, 3}));
        // Finished in the opposite order to the start: each PendingCall gets the reply to its own
        // request, {1, 2} for the second and {1} for the first, not simply the next one that was
        // read.
        EXPECT_EQ(sequence(c.FinishCall(second)), (QList<int>{1, 2}));
        EXPECT_EQ(sequence(c.FinishCall(first)), (QList<int>{1}));
        EXPECT_FALSE(first.Pending());
        // The reply was handed out by the first finish, so a second finish of the same call is an
        // error and does not wait for the server.
        EXPECT_THROW(c.FinishCall(first), Error);

        // In/out values, and a failure thrown by the finish with what the
        // server wrote back, as Call does.
        VariantArray args{Variant(5), Variant(10)};
        PendingCall bump = c.StartCall(QStringLiteral("Bump"), args, {1});
        // Started while bump is still unfinished, so a success and a failure are both on their way
        // and must not be mixed up.
        PendingCall fail = c.StartCall(QStringLiteral("FailE"), {Variant("orig")}, {0});
        EXPECT_EQ(c.FinishCall(bump, &args).ToString(), QStringLiteral("ok"));
        EXPECT_EQ(args[1].ToInt(), 15);
        VariantArray failArgs{Variant("orig")};
        try {
            c.FinishCall(fail, &failArgs);
            ADD_FAILURE() << "no error";
        } catch (const RemoteError& e) {
            EXPECT_EQ(e.Channel(), FailureChannel::LastError);
            EXPECT_EQ(e.Message(), QStringLiteral("用户名称或密码错误"));
            EXPECT_EQ(failArgs[0].ToString(), QStringLiteral("changed"));
        }

        // A started call dropped unfinished: its reply (here a failure) is
        // read and thrown away; the next call gets its own answer.
        c.StartCall(QStringLiteral("FailX"), {});
        EXPECT_EQ(c.Call(QStringLiteral("Echo"), {Variant(7)}).ToArray().at(0).ToInt(), 7);

        // A connection closed with a call started: its finish fails.
        PendingCall lost = c.StartCall(QStringLiteral("Seq"), {Variant(4)});
        c.Close();
        // Finishing after the close must throw instead of waiting for a reply that can no longer
        // come.
        EXPECT_THROW(c.FinishCall(lost), IoError);
        EXPECT_THROW(c.StartCall(QStringLiteral("Echo"), {}), IoError);
    });
}
