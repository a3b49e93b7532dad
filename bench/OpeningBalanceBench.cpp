// The opening balance entry over 5 000 leaf accounts with balance rows in
// three currencies at the GL start period, through the in-process server on
// the run's backend (SQLite, or PostgreSQL under scripts/pg-cluster),
// against raw statements in the same run:
//   - Load5000: the entry's load of one currency (the work table built from
//     T0211007 and the chart, its rows read with the account attributes)
//     against the raw SELECT of the same rows joined to the chart;
//   - Save500: 500 typed openings saved (the check of the stored rows, the
//     work-table updates, the save batch, the snapshot, one transaction)
//     against the raw UPDATEs of the same 500 balance rows in one
//     transaction.
// Goal: <= 2x each.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "modules/bookssetup/FinAccountingBalanceMForm.h"
#include "platform/data/ClientDataSet.h"
#include "testing/MessageDialogScript.h"

namespace {

constexpr int Accounts = 5000;
constexpr int Edited = 500;

// The save's "保存成功" note is closed at once (it would wait for a click).
struct Closes : tallytest::MessageDialogScript {
    int Answered(const QString&, const QString&) override { return QDialog::Accepted; }
};

struct Env : tallybench::ServerBench {
    Closes closes;
    std::unique_ptr<TFinAccountingBalanceMForm> form;
    QByteArray rawLoad;
    int round = 0;

    Env()
    {
        const char* pg[] = {
            "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 1",
            "INSERT INTO T0100035 (CurrCode, CurrName, DeciDigit) VALUES ('USD', '美元', 2), ('EUR', '欧元', 2)",
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, DC, CurrCode) "
            "SELECT i, 'A' || i, '科目' || i, '科目' || i, 1, 1, '1.' || i || '.', 1, 'D', 'ALLCUR' "
            "FROM generate_series(1, 5000) i",
            "INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, InitBalanceFC, Balance, BalanceFC) "
            "SELECT 1, i, 0, c, i, i, i, i FROM generate_series(1, 5000) i, (VALUES ('RMB'), ('USD'), ('EUR')) v(c)"};
        const char* sqlite[] = {
            "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 1",
            "INSERT INTO T0100035 (CurrCode, CurrName, DeciDigit) VALUES ('USD', '美元', 2), ('EUR', '欧元', 2)",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, DC, CurrCode) "
            "SELECT i, 'A' || i, '科目' || i, '科目' || i, 1, 1, '1.' || i || '.', 1, 'D', 'ALLCUR' FROM n",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, InitBalanceFC, Balance, BalanceFC) "
            "SELECT 1, i, 0, c.c, i, i, i, i FROM n, (SELECT 'RMB' AS c UNION ALL SELECT 'USD' UNION ALL SELECT 'EUR') c"};
        FillBackend(pg, sqlite);
        fixture.GrantRight(2003, 1);
        fixture.shell->Logout();
        if (fixture.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password) != 0)
            qFatal("log-in failed");
        form.reset(TQXCustomForm::Create<TFinAccountingBalanceMForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->SetCurrency(QStringLiteral("RMB"));
        rawLoad = "SELECT B.PeriodID, B.AcctID, B.CurrCode, B.InitBalanceQty, B.InitBalance, B.InitBalanceFC, B.DebitQty, "
                  "B.Debit, B.DebitFC, B.CreditQty, B.Credit, B.CreditFC, B.YearDebitQty, B.YearDebit, B.YearDebitFC, "
                  "B.YearCreditQty, B.YearCredit, B.YearCreditFC, B.BalanceQty, B.Balance, B.BalanceFC, A.Levels, "
                  "A.AcctType, A.AcctCode, A.AcctName, A.FullName, A.ACItemDesc, A.ACItemFormat, A.DC, A.IsNode, "
                  "A.LevelCode FROM T0211007 B JOIN T0102010 A ON A.AcctID = B.AcctID "
                  "WHERE B.PeriodID = 1 AND B.DataType = 0 AND B.CurrCode = 'RMB' ORDER BY A.AcctType, A.LevelCode";
    }

    QByteArray RawSave()
    {
        ++round;
        QByteArray sql = "BEGIN; ";
        for (int i = 1; i <= Edited; ++i)
            sql += QStringLiteral("UPDATE T0211007 SET InitBalance = %1, InitBalanceFC = %1, Balance = %1, BalanceFC = %1 "
                                  "WHERE PeriodID = 1 AND AcctID = %2 AND DataType = 0 AND CurrCode = 'RMB'; ")
                       .arg(i + round)
                       .arg(i * 10)
                       .toUtf8();
        return sql + "COMMIT;";
    }
};

Env* shared = nullptr;

void Load5000(benchmark::State& state)
{
    for (auto _ : state) {
        try {
            shared->form->LoadBalances();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    if (shared->form->cdsData->RecordCount() != Accounts)
        state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * Accounts);
}

void RawLoad5000(benchmark::State& state)
{
    tallybench::RawRead(state, shared->rawLoad, shared->pgInfo, shared->file, Accounts);
}

void Save500(benchmark::State& state)
{
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shared->form->LoadBalances();
        ++round;
        for (int i = 1; i <= Edited; ++i) {
            shared->form->LocateAccount(i * 10);
            shared->form->EnterValue(QStringLiteral("InitBalance"), QString::number(i + round));
        }
        state.ResumeTiming();
        if (!shared->form->SaveBalances()) {
            state.SkipWithError("save refused");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Edited);
}

void RawSave500(benchmark::State& state)
{
    tallybench::RawWriteEach(state, [] { return shared->RawSave(); }, shared->pgInfo, shared->file, Edited);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    benchmark::RegisterBenchmark("Load5000", Load5000)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("RawLoad5000", RawLoad5000)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Save500", Save500)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("RawSave500", RawSave500)->Unit(benchmark::kMillisecond)->Iterations(3);
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"Load5000/iterations:3", "RawLoad5000/iterations:3"},
                                              {"Save500/iterations:3", "RawSave500/iterations:3"}});
    shared = nullptr;
    return rc;
}
