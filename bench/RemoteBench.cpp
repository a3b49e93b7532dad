// GetRecords of 10,000 rows through a client connection and the socket
// dispatcher over loopback, against the same AppServer call in process
// (goal: at most 2x): once with rows built in memory (the wire's own cost
// stands out) and once as a client dataset opening on a provider over
// SQLite (the call clients make). And the round trip of a small call over
// loopback against encoding and decoding its frames in process.
#include "bench/BenchRatio.h"
#include "controls/QXProvider.h"
#include "platform/data/ClientDataSet.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "platform/remote/AppServerCalls.h"
#include "platform/remote/ClientConnection.h"
#include "platform/remote/SocketDispatcher.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

using namespace platform;
using namespace platform::remote;

namespace {

// Sets the size of both data sets: the packet RowsServer builds and the table LinesFile fills. The
// loopback and provider benchmarks compare their results with it, so the row counts on both sides
// of a ratio stay equal.
constexpr int Rows = 10000;

// Builds its rows on every call, as a provider turns a result into a packet.
class RowsServer : public AppServer {
public:
    // Ignores the provider name, options and parameters. The count must be zero or more, since it
    // goes straight into reserve as an unsigned size, and it is reported back unchanged in
    // recsOut.
    DataPacket AS_GetRecords(const QString&, int count, int& recsOut, int, const QString&, Variant&,
                             Variant&) override
    {
        DataPacket p;
        // The size matters for the two string columns; the numeric and date columns leave it at 0.
        const auto field = [](const char* name, FieldType type, int size = 0) {
            FieldDesc f;
            f.name = QLatin1String(name);
            f.type = type;
            f.size = size;
            return f;
        };
        p.fields = {field("DocEntry", FieldType::Integer), field("ItemCode", FieldType::WideString, 20),
                    field("ItemName", FieldType::WideString, 60), field("Quantity", FieldType::Float),
                    field("Price", FieldType::Float), field("DocDate", FieldType::DateTime)};
        p.rows.reserve(std::size_t(count));
        const DateTime day = DateTime::FromDate(QDate(2026, 1, 1));
        // Values are matched to fields by position, so both lists must keep the same order. Row 7
        // is 7, "A000007", its name, 3.5, 12.25 and 8 January 2026; the date starts again after
        // 365 rows.
        for (int i = 0; i < count; ++i)
            p.rows.push_back(PacketRow{rsUnmodified,
                                       {Variant(i), Variant(QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'))),
                                        Variant(QStringLiteral("物料名称 %1").arg(i)), Variant(i * 0.5),
                                        Variant(12.25), Variant(day.AddDays(i % 365))},
                                       {}});
        recsOut = count;
        return p;
    }
    // The remaining calls do no work of their own: updates and statements are dropped, names and
    // parameters come back as empty arrays, and data and row requests return their input.
    DataPacket AS_ApplyUpdates(const QString&, const DataPacket&, int, int&, Variant&) override { return {}; }
    Variant AS_DataRequest(const QString&, const Variant& data) override { return data; }
    Variant AS_GetProviderNames() override { return Variant(VariantArray{}); }
    Variant AS_GetParams(const QString&, Variant&) override { return Variant(VariantArray{}); }
    DataPacket AS_RowRequest(const QString&, const DataPacket& row, int, Variant&) override { return row; }
    void AS_Execute(const QString&, const QString&, Variant&, Variant&) override {}
};

// A provider over a SQLite table of Rows rows: the call a client's dataset
// makes when it opens on a server provider.
const char* const LinesSelect = "SELECT DocEntry, LineNum, ItemCode, ItemName, Quantity, Price, DocDate FROM T0210120";

// The function-local statics build the table once per process, and later calls return the path
// alone. The folder is declared before the path because filling the file needs it, and it keeps
// the file on disk until the process ends.
QString LinesFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("lines.db"));
        sql::ConnectionDescriptor d;
        d.database = file;
        auto conn = sql::Connection::Open(d);
        conn->Execute(QStringLiteral("CREATE TABLE T0210120 (DocEntry int NOT NULL, LineNum int NOT NULL, ItemCode "
                                     "nvarchar(20) NOT NULL, ItemName nvarchar(60) NULL, Quantity numeric(19,6) NULL, "
                                     "Price numeric(19,6) NULL, DocDate datetime NULL)"));
        // One transaction around all the inserts spares SQLite a commit for each row.
        conn->BeginTrans();
        sql::Statement insert = conn->Prepare(QStringLiteral("INSERT INTO T0210120 VALUES (?, ?, ?, ?, ?, ?, ?)"));
        const DateTime start = DateTime::FromDate(QDate(2026, 1, 1));
        for (int i = 0; i < Rows; ++i) {
            // The INSERT names no columns, so the values follow the order of CREATE TABLE. Ten
            // lines share a document: i = 1234 gives DocEntry 123, LineNum 4, "A001234", quantity
            // 617 and day 139 after 1 January, which is 20 May 2026.
            insert.BindAll({i / 10, i % 10, QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')),
                            QStringLiteral("物料名称 %1").arg(i), i * 0.5, 12.25, start.AddDays(i % 365)});
            insert.Execute();
        }
        conn->CommitTrans();
        return file;
    }();
    return path;
}

// Member order matters. The query refers to the connection and the rewriter, and the provider gets
// the query as a plain pointer, so reverse destruction takes server and provider down first and
// the connection last.
struct LinesProvider {
    std::unique_ptr<sql::Connection> conn;
    std::unique_ptr<sql::SqlRewriter> rewriter;
    std::unique_ptr<sql::GatewayQuery> query;
    TQXDataSetProvider provider{QStringLiteral("QX_Lines")};
    TQXLocalAppServer server{provider};

    LinesProvider()
    {
        sql::ConnectionDescriptor d;
        d.database = LinesFile();
        conn = sql::Connection::Open(d);
        rewriter = std::make_unique<sql::SqlRewriter>(d.backend, &conn->Types());
        query = std::make_unique<sql::GatewayQuery>(*conn, *rewriter);
        provider.SetDataSet(query.get());
        provider.SQLText = QString::fromLatin1(LinesSelect);
    }
};

class BenchSession : public Session {
public:
    // Routes by method, then by provider name. An AppServer call whose first argument is QX_Lines
    // goes to the SQLite provider, and one with another name or no arguments to the in-memory
    // rows. Other methods echo their first argument, or return an empty Variant without one.
    Variant Invoke(const QString& method, VariantArray& args) override
    {
        if (IsAppServerMethod(method)) {
            if (!args.isEmpty() && args[0].ToString() == u"QX_Lines") {
                if (!m_lines)
                    m_lines = std::make_unique<LinesProvider>();   // on the session's thread
                return InvokeAppServer(m_lines->server, method, args);
            }
            return InvokeAppServer(m_server, method, args);
        }
        return args.isEmpty() ? Variant() : args[0];
    }

private:
    RowsServer m_server;
    // Stays null until a call names QX_Lines, so a session that serves just the in-memory rows
    // opens no database.
    std::unique_ptr<LinesProvider> m_lines;
};

class BenchFactory : public SessionFactory {
public:
    std::unique_ptr<Session> CreateSession(const PeerInfo&) override { return std::make_unique<BenchSession>(); }
};

// The dispatcher on a thread of its own, so the benchmark thread can block.
class LoopbackServer {
public:
    LoopbackServer()
    {
        m_dispatcher = new TSocketDispatcher(m_factory);
        m_dispatcher->moveToThread(&m_thread);
        // The thread must run before the blocking call below, which waits for its event loop to
        // execute the lambda.
        m_thread.start();
        QMetaObject::invokeMethod(
            m_dispatcher,
            [this] {
                // Listening on port 0 makes the system choose an unused port. The number is read
                // while the probe is open, and the probe closes first so that the dispatcher can
                // bind it.
                QTcpServer probe;
                probe.listen(QHostAddress::LocalHost, 0);
                const quint16 free = probe.serverPort();
                probe.close();
                m_dispatcher->SetListenAddress(QHostAddress::LocalHost);
                m_dispatcher->Start(free);
                // Written on the dispatcher's thread, but the constructor waits for the lambda to
                // finish, so Port() can read it without a lock.
                m_port = m_dispatcher->ListenPort();
            },
            Qt::BlockingQueuedConnection);
    }
    ~LoopbackServer()
    {
        // The dispatcher is deleted on the thread it lives on, while that event loop still runs.
        // Quitting first would leave this blocking call waiting forever, and the thread must have
        // ended before its QThread is destroyed.
        QMetaObject::invokeMethod(m_dispatcher, [this] { delete m_dispatcher; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    quint16 Port() const { return m_port; }

private:
    BenchFactory m_factory;
    QThread m_thread;
    TSocketDispatcher* m_dispatcher = nullptr;
    quint16 m_port = 0;
};

LoopbackServer& Server()
{
    // Built at the first call, which comes from a running benchmark, so the application object and
    // the configuration folder set up in main already exist. The loopback benchmarks share this
    // one server.
    static LoopbackServer server;
    return server;
}

void Open(ClientConnection& c)
{
    c.SetHost(QStringLiteral("127.0.0.1"));
    c.SetPort(Server().Port());
    c.Open();
}

void GetRecordsInProcess(benchmark::State& state)
{
    RowsServer server;
    AppServer& target = server;
    for (auto _ : state) {
        int recsOut = 0;
        Variant params, owner;
        DataPacket p = target.AS_GetRecords(QStringLiteral("QX_Items"), Rows, recsOut, grMetaData, {}, params, owner);
        benchmark::DoNotOptimize(p.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void GetRecordsLoopback(benchmark::State& state)
{
    ClientConnection c;
    // Connecting happens before the loop, so the timing covers calls on an open connection.
    Open(c);
    AppServer& target = c;
    for (auto _ : state) {
        int recsOut = 0;
        Variant params, owner;
        DataPacket p = target.AS_GetRecords(QStringLiteral("QX_Items"), Rows, recsOut, grMetaData, {}, params, owner);
        if (int(p.rows.size()) != Rows)
            state.SkipWithError("short packet");
        benchmark::DoNotOptimize(p.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// A client dataset opening on a provider over SQLite: in process, and
// through a client connection over loopback.
void OpenDataSet(benchmark::State& state, AppServer& server)
{
    for (auto _ : state) {
        // A new dataset for each pass makes every Open fetch the rows again; creating and
        // destroying it is part of the measured time.
        ClientDataSet cds;
        cds.SetProviderName(QStringLiteral("QX_Lines"));
        cds.SetRemoteServer(&server);
        cds.Open();
        if (cds.RecordCount() != Rows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(cds.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void ProviderOpenInProcess(benchmark::State& state)
{
    LinesProvider lines;
    OpenDataSet(state, lines.server);
}

void ProviderOpenLoopback(benchmark::State& state)
{
    // Fills the table before timing starts. Otherwise the session would do it inside the first
    // measured open.
    LinesFile();
    ClientConnection c;
    Open(c);
    OpenDataSet(state, c);
}

// What the wire adds to the in-process call: the packet's binary encoding
// and decoding, and its trip through a reply frame.
void GetRecordsCodecOnly(benchmark::State& state)
{
    RowsServer server;
    int recsOut = 0;
    Variant params, owner;
    const DataPacket p = server.AS_GetRecords({}, Rows, recsOut, 0, {}, params, owner);
    for (auto _ : state) {
        ReplyMessage reply;
        // The packet is built once outside the loop, leaving the codec alone in the timing. It is
        // encoded to bytes, wrapped in a reply and unwrapped again; mid() drops the frame header
        // because DecodeMessage is given the body alone.
        reply.result = Variant(EncodeBinaryPacket(p));
        const Message m = DecodeMessage(EncodeReply(reply).mid(FrameHeaderSize));
        DataPacket back = DecodeBinaryPacket(m.reply.result.ToBytes());
        benchmark::DoNotOptimize(back.rows.data());
    }
    // Counts the encoded packet by itself, without the reply and frame around it.
    state.counters["bytes"] = double(EncodeBinaryPacket(p).size());
}

void SmallCallFramesInProcess(benchmark::State& state)
{
    for (auto _ : state) {
        // Covers the four codec steps of one round trip: request encoded and decoded, reply
        // encoded and decoded. The id 1 and the argument travel from the request into the reply.
        RequestMessage request{1, QStringLiteral("GetLastErrorInfo"), {Variant(1)}, {}};
        const Message in = DecodeMessage(EncodeRequest(request).mid(FrameHeaderSize));
        ReplyMessage reply;
        reply.id = in.request.id;
        reply.result = in.request.args[0];
        const Message out = DecodeMessage(EncodeReply(reply).mid(FrameHeaderSize));
        benchmark::DoNotOptimize(out.reply.id);
    }
}

void SmallCallLoopback(benchmark::State& state)
{
    ClientConnection c;
    Open(c);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.Call(QStringLiteral("GetLastErrorInfo"), {Variant(1)}));
}

} // namespace

// Each function name becomes the benchmark's name, and main pairs them as strings, so renaming one
// means changing that list too.
BENCHMARK(GetRecordsInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(GetRecordsLoopback)->Unit(benchmark::kMillisecond);
BENCHMARK(GetRecordsCodecOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(ProviderOpenInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(ProviderOpenLoopback)->Unit(benchmark::kMillisecond);
BENCHMARK(SmallCallFramesInProcess)->Unit(benchmark::kMicrosecond);
BENCHMARK(SmallCallLoopback)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir config;   // the dispatcher writes its per-port key here
    // Must be set before the first loopback benchmark starts the dispatcher.
    qputenv("TALLY_CONFIG_DIR", config.path().toUtf8());
    // Each pair puts the loopback run first and its in-process counterpart second.
    // GetRecordsCodecOnly belongs to no pair and is reported by itself.
    return tallybench::RunWithRatios(argc, argv, {{"GetRecordsLoopback", "GetRecordsInProcess"},
                                                  {"ProviderOpenLoopback", "ProviderOpenInProcess"},
                                                  {"SmallCallLoopback", "SmallCallFramesInProcess"}});
}
