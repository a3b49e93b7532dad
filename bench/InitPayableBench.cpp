// The opening payables' workbook import over 100 000 suppliers and 100 000
// accounts, through the in-process server on the run's backend (SQLite, or
// PostgreSQL under scripts/pg-cluster), against raw statements in the same
// run: 10 000 rows checked against the supplier and account lists
// (TInitPayableImportForm::CheckAll, the lists read once) and written
// (TInitPayableDM::WriteImported: ids in one take, numbers by runs of one
// date, every row with the document hooks around the apply, all in one
// transaction) against the raw SQL doing the same look-ups (the supplier
// and the account by code, one SELECT each per row) and inserts with the
// number take, in one transaction. Goal: <= 1.5x.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buyopening/InitPayableDM.h"
#include "modules/buyopening/InitPayableImportForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace {

constexpr int Partners = 100000;
constexpr int Rows = 10000;
constexpr int FirstAccount = 1000000;

struct Env : tallybench::ServerBench {
    std::unique_ptr<TInitPayableDM> dm;
    std::unique_ptr<TInitPayableImportForm> import;
    QByteArray rawImport;

    static int PartnerOf(int row) { return (row * 7919) % Partners + 1; }

    Env()
    {
        const char* pg[] = {
            "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus, DocCur) "
            "SELECT i, 'S' || i, '供应商' || i, 'AC', 'RMB' FROM generate_series(1, 100000) i",
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, IsNode, ACItemFormat) "
            "SELECT 1000000 + i, '9' || i, '应付' || i, '应付' || i, 1, '[S:Y]' FROM generate_series(1, 100000) i"};
        const char* sqlite[] = {
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus, DocCur) "
            "SELECT i, 'S' || i, '供应商' || i, 'AC', 'RMB' FROM n",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, IsNode, ACItemFormat) "
            "SELECT 1000000 + i, '9' || i, '应付' || i, '应付' || i, 1, '[S:Y]' FROM n"};
        FillBackend(pg, sqlite);
        fixture.GrantRight(TInitPayableDM::ObjType, 1);
        fixture.shell->Logout();
        if (fixture.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password) != 0)
            qFatal("log-in failed");
        dm = std::make_unique<TInitPayableDM>();
        import = std::make_unique<TInitPayableImportForm>();
        FillRows();
        // The lists are read once, as a loaded workbook has them.
        import->CheckAll();
        // PostgreSQL's case-blind text columns take LIKE under a deterministic collation.
        const QString checkItem = tallybench::OnPostgres() ? QStringLiteral("ACItemFormat COLLATE \"C\" LIKE '%S:Y%'")
                                                           : QStringLiteral("ACItemFormat LIKE '%S:Y%'");
        QByteArray sql = "BEGIN; UPDATE T0000040 SET EntryID = EntryID WHERE EntryTag = '3313'; ";
        for (int i = 1; i <= Rows; ++i) {
            const int partner = PartnerOf(i);
            sql += QStringLiteral("SELECT SupplierID, SuppName, PayTerm, PayMethod, DocCur FROM T0103010 WHERE SuppCode = 'S%1'; "
                                  "SELECT AcctID, AcctName, FullName FROM T0102010 WHERE AcctCode = '9%1' AND IsNode = 1 "
                                  "AND %2; ")
                       .arg(partner)
                       .arg(checkItem)
                       .toUtf8();
            sql += "UPDATE T0000030 SET NextNum = NextNum + 1 WHERE ObjType = 3313 AND NumCa = 1; ";
            sql += QStringLiteral("INSERT INTO T0331300 (DocEntry, ObjType, DocNum, NumCa, DocType, DocDate, DocStatus, "
                                  "StatusDesc, HandWrtten, Printed, UserDocID, Maker, MakerID, MakeDate, SupplierID, "
                                  "SuppCode, DocSuppName, TempSupp, RoundBit, JrnlMemo, TaxDate, DueDate, DocCur, DeciDigit, "
                                  "FormatStr, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, DocPayment, "
                                  "DocPaymentFC, DocAcctID) VALUES (%1, 3313, 'RAW%1', 1, '01', '2026-01-05', 'CG', '草稿', "
                                  "0, 0, 1, '测试员', 'u1', '2026-01-05', %2, 'S%2', '供应商%2', 0, 0, '以往未清应付 - S%2', "
                                  "'2026-01-05', '2026-02-04', 'RMB', 2, ',0.00', 1, 100, 100, 100, 100, 0, 0, %3); ")
                       .arg(2000000 + i)
                       .arg(partner)
                       .arg(FirstAccount + partner)
                       .toUtf8();
        }
        sql += "COMMIT;";
        rawImport = sql;
    }

    // 10 000 rows as read from a workbook: date, supplier code and name,
    // account code and name, currency, amount.
    void FillRows()
    {
        platform::ClientDataSet& rows = *import->cdsData;
        for (int i = 1; i <= Rows; ++i) {
            const int partner = PartnerOf(i);
            rows.Append();
            rows.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(-i);
            rows.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 1, 5)));
            rows.FieldByName(QStringLiteral("SuppCode")).SetAsString(QStringLiteral("S%1").arg(partner));
            rows.FieldByName(QStringLiteral("DocSuppName")).SetAsString(QStringLiteral("供应商%1").arg(partner));
            rows.FieldByName(QStringLiteral("DocCur")).SetAsString(QStringLiteral("RMB"));
            rows.FieldByName(QStringLiteral("AcctCode")).SetAsString(QStringLiteral("9%1").arg(partner));
            rows.FieldByName(QStringLiteral("AcctName")).SetAsString(QStringLiteral("应付%1").arg(partner));
            PartLineRules::Store(rows.FieldByName(QStringLiteral("DocTotalFC")), platform::Decimal::FromInteger(100));
            rows.Post();
        }
    }

    void DropWritten()
    {
        fixture.server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM T0331300"));
    }
};

Env* shared = nullptr;

void Import10000(benchmark::State& state)
{
    for (auto _ : state) {
        try {
            shared->import->CheckAll();
            if (shared->dm->WriteImported(*shared->import->cdsData) <= 0) {
                state.SkipWithError("no ids");
                break;
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        state.PauseTiming();
        shared->DropWritten();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void RawImport10000(benchmark::State& state)
{
    tallybench::RawWrite(state, shared->rawImport.constData(), shared->pgInfo, shared->file, Rows,
                         [] { shared->DropWritten(); });
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    benchmark::RegisterBenchmark("Import10000", Import10000)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("RawImport10000", RawImport10000)->Unit(benchmark::kMillisecond)->Iterations(3);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"Import10000/iterations:3", "RawImport10000/iterations:3"}});
    shared = nullptr;
    return rc;
}
