// The approval's stock movement of an other stock issue of 200 lines (each
// line its own item, in a box unit converted into the pieces of warehouse
// and plant; stock control on), against the raw UPDATEs of the same
// warehouse and plant rows prepared once, on one SQLite connection, in the
// same run. Each iteration runs in a transaction rolled back afterwards.
// Goal: the movement stays within 1.5x the raw statements.

#include "bench/BenchRatio.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/StockIssue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::Variant;

namespace {

constexpr int Lines = 200;

struct Env {
    QTemporaryDir dir;
    std::unique_ptr<platform::sql::Connection> connection;
    std::unique_ptr<platform::sql::SqlRewriter> rewriter;
    std::unique_ptr<platform::sql::GatewayQuery> query;

    Env()
    {
        platform::sql::ConnectionDescriptor d;
        d.database = dir.filePath(QStringLiteral("stock.db"));
        connection = platform::sql::Connection::Open(d);
        rewriter = std::make_unique<platform::sql::SqlRewriter>(connection->BackendKind(), &connection->Types());
        query = std::make_unique<platform::sql::GatewayQuery>(*connection, *rewriter);
        for (const char* table : {"T0100030", "T0100045", "T0100046", "T0101010", "T0101013", "T0101015", "T0352100",
                                  "T0352120"}) {
            QFile file(QStringLiteral(TALLY_SOURCE_DIR "/server/accountset/sql/schema/%1.sql").arg(QLatin1String(table)));
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read the schema of %s", table);
            QString source;
            for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
                if (!line.trimmed().startsWith(QLatin1String("--")))
                    source += line + u'\n';
            for (const QString& statement : source.split(u';'))
                if (!statement.trimmed().isEmpty())
                    query->ExecuteStatement(statement, {});
        }
        connection->BeginTrans();
        Run("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q')");
        Run("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '箱', 'Q')");
        Run("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, '01', 'W1', '原料库')");
        Run("INSERT INTO T0352100 (DocEntry, ObjType, DocStatus, DocDate, FTCode, WHCode) "
            "VALUES (1, 3521, 'AC', '2026-03-05', '01', 'W1')");
        for (int part = 1; part <= Lines; ++part) {
            const Variant id(part);
            query->ExecuteStatement(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag) "
                                                   "VALUES (?, ?, '零件', 'PCS', 1)"),
                                    {id, Variant(QStringLiteral("P%1").arg(part))});
            query->ExecuteStatement(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, "
                                                   "BaseUM, Gene) VALUES (?, ?, 'BOX', 'Q', 1, 12, 'PCS', 12)"),
                                    {id, id});
            query->ExecuteStatement(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable, "
                                                   "FTAvgPrice, FTAvgValue) VALUES (?, '01', 'PCS', 1200, 1200, 10, 12000)"),
                                    {id});
            query->ExecuteStatement(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, "
                                                   "InvAvgPrice, InvAvgValue) VALUES (?, '01', 'W1', 'PCS', 1200, 10, 12000)"),
                                    {id});
            query->ExecuteStatement(QStringLiteral("INSERT INTO T0352120 (DocEntry, DocIt, PartID, Qty, UMCode, FTCode, "
                                                   "WHCode) VALUES (1, ?, ?, 2, 'BOX', '01', 'W1')"),
                                    {id, id});
        }
        connection->CommitTrans();
    }
    void Run(const char* sql) { query->ExecuteStatement(QString::fromUtf8(sql), {}); }
};

Env& Shared()
{
    static Env env;
    return env;
}

void BM_ApprovalHook(benchmark::State& state)
{
    Env& env = Shared();
    for (auto _ : state) {
        env.connection->BeginTrans();
        QString errorText;
        StockIssue::TakeOutOnApproval(*env.connection, 1, true, errorText);
        if (!errorText.isEmpty())
            state.SkipWithError(errorText.toStdString().c_str());
        state.PauseTiming();
        env.connection->RollbackTrans();
        state.ResumeTiming();
    }
}

void BM_RawUpdates(benchmark::State& state)
{
    Env& env = Shared();
    platform::sql::Statement warehouse = env.connection->Prepare(QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr - ?, InvAvgValue = COALESCE(InvAvgValue, 0) - ? * InvAvgPrice, "
        "InvOutDate = ? WHERE InvPartID = ? AND InvFTCode = '01' AND InvWHCode = 'W1' AND InvCurr >= ?"));
    platform::sql::Statement plant = env.connection->Prepare(QStringLiteral(
        "UPDATE T0101015 SET FTCurr = FTCurr - ?, FTUsable = FTUsable - ?, "
        "FTAvgValue = COALESCE(FTAvgValue, 0) - ? * FTAvgPrice, FTOutDate = ? WHERE FTPartID = ? AND FTFTCode = '01'"));
    const Variant qty(24.0);
    const Variant date(QStringLiteral("2026-03-05 00:00:00"));
    for (auto _ : state) {
        env.connection->BeginTrans();
        for (int part = 1; part <= Lines; ++part) {
            warehouse.BindAll({qty, qty, date, Variant(part), qty});
            if (warehouse.Execute() != 1)
                state.SkipWithError("the warehouse row did not change");
            warehouse.Reset();
            plant.BindAll({qty, qty, qty, date, Variant(part)});
            plant.Execute();
            plant.Reset();
        }
        state.PauseTiming();
        env.connection->RollbackTrans();
        state.ResumeTiming();
    }
}

// What the hook reads before it writes, for comparison: the lines with the
// units of their stock rows, and the items' conversion rows, each prepared
// once and every value read.
void BM_RawReads(benchmark::State& state)
{
    Env& env = Shared();
    platform::sql::Statement lines = env.connection->Prepare(QStringLiteral(
        "SELECT L.DocIt, L.PartID, L.Qty, L.UMCode, H.DocDate, P.PartCode, P.PartDesc, P.UMCode, L.FTCode, L.WHCode, "
        "F.FTUM, F.FTPartID, W.InvUM, W.InvPartID FROM T0352120 L INNER JOIN T0352100 H ON H.DocEntry = L.DocEntry "
        "INNER JOIN T0101010 P ON P.PartID = L.PartID "
        "LEFT OUTER JOIN T0101015 F ON F.FTPartID = L.PartID AND F.FTFTCode = L.FTCode "
        "LEFT OUTER JOIN T0101013 W ON W.InvPartID = L.PartID AND W.InvFTCode = L.FTCode AND W.InvWHCode = L.WHCode "
        "WHERE L.DocEntry = 1 AND L.Qty <> 0 AND P.StockMag = 1 ORDER BY L.DocIt"));
    platform::sql::Statement factors = env.connection->Prepare(QStringLiteral(
        "SELECT PartID, UMCode, UMCase, BaseUM, Mole, Denom, Gene FROM T0100046 "
        "WHERE PartID IN (SELECT PartID FROM T0352120 WHERE DocEntry = 1) ORDER BY PartID, ALTID"));
    for (auto _ : state) {
        int values = 0;
        for (platform::sql::Statement* st : {&lines, &factors}) {
            while (st->Next())
                for (int c = 0; c < st->ColumnCount(); ++c)
                    values += st->Value(c).IsEmpty() ? 0 : 1;
            st->Reset();
        }
        benchmark::DoNotOptimize(values);
    }
}

BENCHMARK(BM_ApprovalHook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawUpdates)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tallybench::RunWithRatios(argc, argv, {{"BM_ApprovalHook", "BM_RawUpdates"}});
}
