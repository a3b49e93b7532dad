// The GL voucher finder over 100 000 vouchers with 1 000 000 lines: its list
// of at most 2 000 rows (the interface's find limit) loaded through the
// in-process server with the default choices (unposted vouchers, by voucher
// word) and with "未签字" (unsigned vouchers with a cash or bank line), each
// against the raw SQL of the same wrapped statement (the provider's SELECT
// inside the command text, as the server's rewriter renders it for the
// backend) with every value read, in the same run.
// Goal: each list stays within 1.5x its raw statement.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_voucherfind).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "controls/forms/QXFrameSettings.h"
#include "modules/voucherdesk/entry/FinVoucherFindForm.h"
#include "platform/data/ClientDataSet.h"

namespace {

using tallybench::OnPostgres;

constexpr int Limit = 2000;

// Accounts 1 to 20, 1 a cash and 2 a bank account. Voucher n: period
// 1 + n % 12, word 1 or 2 by n % 2, number n, posted every third, signed
// every fourth. Line i (ten per voucher): account 1 + i % 20, so the even
// vouchers have cash and bank lines and the odd ones none.
const char* const PgFill[] = {
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, IsCash, IsBank) "
    "SELECT a, 'A' || a, '科目' || a, CASE WHEN a = 1 THEN 1 ELSE 0 END, CASE WHEN a = 2 THEN 1 ELSE 0 END "
    "FROM generate_series(1, 20) AS a",
    "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocSNum, DocIndex, PeriodID, DocDate, DocStatus, "
    "StatusDesc, ApproveTag, CheckTag, DueTag, CashierID, DocDebit, DocCredit, JrnlMemo, Handler, Maker) "
    "SELECT n, 1 + n % 2, CASE WHEN n % 2 = 0 THEN '记' ELSE '银' END, lpad(n::text, 6, '0'), "
    "CASE WHEN n % 2 = 0 THEN '记' ELSE '银' END || '-' || lpad(n::text, 6, '0'), n, 1 + n % 12, "
    "date '2026-01-01' + (n % 360), 'AC', '已审核', 1, 0, CASE WHEN n % 3 = 0 THEN 1 ELSE 0 END, "
    "CASE WHEN n % 4 = 0 THEN '41' END, 1000 + n % 977, 1000 + n % 977, '摘要' || n, '经办' || n % 9, '制单' || n % 7 "
    "FROM generate_series(1, 100000) AS n",
    "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItCur, ItDebit, ItCredit) "
    "SELECT 1 + i / 10, i % 10, i % 10, 1 + i % 20, 'RMB', CASE WHEN i % 2 = 0 THEN 100 END, "
    "CASE WHEN i % 2 = 1 THEN 100 END FROM generate_series(0, 999999) AS i",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE a(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM a WHERE n < 20) "
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, IsCash, IsBank) "
    "SELECT n, 'A' || n, '科目' || n, CASE WHEN n = 1 THEN 1 ELSE 0 END, CASE WHEN n = 2 THEN 1 ELSE 0 END FROM a",
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000) "
    "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocSNum, DocIndex, PeriodID, DocDate, DocStatus, "
    "StatusDesc, ApproveTag, CheckTag, DueTag, CashierID, DocDebit, DocCredit, JrnlMemo, Handler, Maker) "
    "SELECT n, 1 + n % 2, CASE WHEN n % 2 = 0 THEN '记' ELSE '银' END, printf('%06d', n), "
    "CASE WHEN n % 2 = 0 THEN '记' ELSE '银' END || '-' || printf('%06d', n), n, 1 + n % 12, "
    "strftime('%Y-%m-%d 00:00:00', '2026-01-01', '+' || (n % 360) || ' days'), 'AC', '已审核', 1, 0, "
    "CASE WHEN n % 3 = 0 THEN 1 ELSE 0 END, CASE WHEN n % 4 = 0 THEN '41' END, 1000 + n % 977, 1000 + n % 977, "
    "'摘要' || n, '经办' || n % 9, '制单' || n % 7 FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 999999) "
    "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItCur, ItDebit, ItCredit) "
    "SELECT 1 + i / 10, i % 10, i % 10, 1 + i % 20, 'RMB', CASE WHEN i % 2 = 0 THEN 100 END, "
    "CASE WHEN i % 2 = 1 THEN 100 END FROM g",
};

struct Env : tallybench::ServerBench {
    QString providerSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/modules/voucherdesk/sql/providers/QX_FINDocVoucher.sql"));
    std::unique_ptr<TFinVoucherFindForm> find;
    Env()
    {
        fixture.GrantRight(2101);
        if (OnPostgres()) {
            PgExecute(PgFill);
            PgExecute({"VACUUM ANALYZE"});
        } else {
            SqliteExecute(SqliteFill);
        }
        QXFrame::CFindTopCount = Limit;
        find.reset(TQXCustomForm::Create<TFinVoucherFindForm>());
    }
};

Env* shared = nullptr;

enum class Case { Default, NotSigned };

// Sets the finder's choices for a case; returns the command text of its load.
QString Prepare(Case c)
{
    TFinVoucherFindForm::Choices choices;
    if (c == Case::NotSigned)
        choices.cashier = TFinVoucherFindForm::Not;
    shared->find->SetChoices(choices);
    shared->find->LoadData(true);
    return shared->find->cdsData->CommandText();
}

void FindLoad(benchmark::State& state, Case c)
{
    Prepare(c);
    TFinVoucherFindForm& find = *shared->find;
    tallybench::TimeLookup(state, Limit, [&] {
        find.LoadData(true);
        return find.cdsData->RecordCount();
    });
}

void RawLoad(benchmark::State& state, Case c)
{
    tallybench::RawRead(state, tallybench::RawStatement(Prepare(c), shared->providerSql), shared->pgInfo, shared->file,
                        Limit);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const std::pair<const char*, Case> cases[] = {{"Default", Case::Default}, {"NotSigned", Case::NotSigned}};
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [name, c] : cases) {
        const std::string find = std::string("Find") + name, raw = std::string("Raw") + name;
        benchmark::RegisterBenchmark(find.c_str(), [c = c](benchmark::State& s) { FindLoad(s, c); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(raw.c_str(), [c = c](benchmark::State& s) { RawLoad(s, c); })
            ->Unit(benchmark::kMillisecond);
        pairs.emplace_back(find, raw);
    }
    const int rc = tallybench::RunWithRatios(argc, argv, pairs);
    shared = nullptr;
    return rc;
}
