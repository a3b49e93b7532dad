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
//   - ByItemSave12: the by-item save of one account with 20 customer
//     openings (the item openings, the account's balance rows, the roll of
//     both tables over 12 later periods on the server, one transaction), in
//     an account set of 100 000 item openings, against the raw statements
//     writing the same openings and rolling the same rows period by period.
//   - Consolidated5000: the consolidated view ("ALLCUR": the balance engine
//     over the start period in home amounts, its rows into the work table,
//     the rows read) against the raw SELECT of the rows the view shows: per
//     account the opening, year movements and closing summed over the
//     currencies, each balance absolute with its direction (E for zero),
//     zero as NULL, the type rows and the total over the top-level
//     accounts, the type's code, name and side from the type table (none
//     where it has no row), in the view's order. After the timing the raw rows and one load of the view
//     are compared row by row to the fen (ConsolidatedRows); a raw side
//     that computes other rows than the view fails.
//     RawConsolidatedSums5000: the earlier baseline (the two sums per
//     account, no type or total row, no direction), for comparison.
// Goal: <= 2x each.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "modules/bookssetup/FinAccountingBalanceItemMForm.h"
#include "modules/bookssetup/FinAccountingBalanceMForm.h"
#include "platform/data/ClientDataSet.h"
#include "testing/MessageDialogScript.h"

namespace {

constexpr int Accounts = 5000;
constexpr int Edited = 500;
constexpr int Customers = 20;   // item openings per account (100 000 in all)
constexpr int LaterPeriods = 12;

// The save's "保存成功" note is closed at once (it would wait for a click).
struct Closes : tallytest::MessageDialogScript {
    int Answered(const QString&, const QString&) override { return QDialog::Accepted; }
};

struct Env : tallybench::ServerBench {
    Closes closes;
    std::unique_ptr<TFinAccountingBalanceMForm> form;
    QByteArray rawLoad;
    QByteArray rawConsolidated;
    QByteArray rawSums;
    std::unique_ptr<TFinAccountingBalanceMForm> allCur;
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
            "SELECT 1, i, 0, c, i, i, i, i FROM generate_series(1, 5000) i, (VALUES ('RMB'), ('USD'), ('EUR')) v(c)",
            "UPDATE T0102010 SET ACItemFormat = 'C:Y;' WHERE AcctID = 1",
            "INSERT INTO T0102000 (PeriodID, Year, No, PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked) "
            "VALUES (13, 2027, 1, '2027-01', '2027年第1期', '2027-01-01', '2027-01-31', 'Y', 'N')",
            "INSERT INTO T0108010 (CustomerID, CustCode, CustName) SELECT c, 'C' || c, '客户' || c FROM generate_series(1, 20) c",
            "INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, CustomerID, InitDC, InitBalance, InitBalanceFC) "
            "SELECT 1, i, 0, 'RMB', c, 'D', c, c FROM generate_series(1, 5000) i, generate_series(1, 20) c",
            "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, CustomerID, InitBalance, InitBalanceFC, Balance, "
            "BalanceFC) SELECT 1, i, 0, 'RMB', c, c, c, c, c FROM generate_series(1, 5000) i, generate_series(1, 20) c",
            "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, CustomerID, Debit, DebitFC, YearDebit, YearDebitFC, "
            "Balance, BalanceFC) SELECT p, 1, 0, 'RMB', c, 1, 1, 1, 1, 1, 1 FROM generate_series(2, 13) p, generate_series(1, 20) c",
            "INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, Debit, DebitFC, YearDebit, YearDebitFC, Balance, "
            "BalanceFC) SELECT p, 1, 0, 'RMB', 20, 20, 20, 20, 20, 20 FROM generate_series(2, 13) p"};
        const char* sqlite[] = {
            "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 1",
            "INSERT INTO T0100035 (CurrCode, CurrName, DeciDigit) VALUES ('USD', '美元', 2), ('EUR', '欧元', 2)",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, DC, CurrCode) "
            "SELECT i, 'A' || i, '科目' || i, '科目' || i, 1, 1, '1.' || i || '.', 1, 'D', 'ALLCUR' FROM n",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, InitBalanceFC, Balance, BalanceFC) "
            "SELECT 1, i, 0, c.c, i, i, i, i FROM n, (SELECT 'RMB' AS c UNION ALL SELECT 'USD' UNION ALL SELECT 'EUR') c",
            "UPDATE T0102010 SET ACItemFormat = 'C:Y;' WHERE AcctID = 1",
            "INSERT INTO T0102000 (PeriodID, Year, No, PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked) "
            "VALUES (13, 2027, 1, '2027-01', '2027年第1期', '2027-01-01', '2027-01-31', 'Y', 'N')",
            "WITH RECURSIVE n(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM n WHERE c < 20) "
            "INSERT INTO T0108010 (CustomerID, CustCode, CustName) SELECT c, 'C' || c, '客户' || c FROM n",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000), "
            "m(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM m WHERE c < 20) "
            "INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, CustomerID, InitDC, InitBalance, InitBalanceFC) "
            "SELECT 1, i, 0, 'RMB', c, 'D', c, c FROM n, m",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000), "
            "m(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM m WHERE c < 20) "
            "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, CustomerID, InitBalance, InitBalanceFC, Balance, "
            "BalanceFC) SELECT 1, i, 0, 'RMB', c, c, c, c, c FROM n, m",
            "WITH RECURSIVE p(p) AS (SELECT 2 UNION ALL SELECT p + 1 FROM p WHERE p < 13), "
            "m(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM m WHERE c < 20) "
            "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, CustomerID, Debit, DebitFC, YearDebit, YearDebitFC, "
            "Balance, BalanceFC) SELECT p, 1, 0, 'RMB', c, 1, 1, 1, 1, 1, 1 FROM p, m",
            "WITH RECURSIVE p(p) AS (SELECT 2 UNION ALL SELECT p + 1 FROM p WHERE p < 13) "
            "INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, Debit, DebitFC, YearDebit, YearDebitFC, Balance, "
            "BalanceFC) SELECT p, 1, 0, 'RMB', 20, 20, 20, 20, 20, 20 FROM p"};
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
        rawSums = "SELECT A.AcctID, A.AcctType, A.LevelCode, A.AcctCode, A.AcctName, A.DC, SUM(B.InitBalance), "
                  "SUM(B.Balance) FROM T0211007 B JOIN T0102010 A ON A.AcctID = B.AcctID WHERE B.PeriodID = 1 "
                  "AND B.DataType = 0 GROUP BY A.AcctID, A.AcctType, A.LevelCode, A.AcctCode, A.AcctName, A.DC "
                  "ORDER BY A.AcctType, A.LevelCode";
        // The chart is one level of leaves, so each account's row is the
        // sum of its own stored rows (a parent would sum its leaves').
        rawConsolidated =
            "WITH S AS (SELECT B.AcctID, ROUND(SUM(B.InitBalance), 6) AS Init, ROUND(SUM(B.YearDebit), 6) AS YD, "
            "ROUND(SUM(B.YearCredit), 6) AS YC, ROUND(SUM(B.Balance), 6) AS Bal FROM T0211007 B "
            "WHERE B.PeriodID = 1 AND B.DataType = 0 GROUP BY B.AcctID), "
            "R AS (SELECT A.AcctID, A.AcctType, A.LevelCode, A.AcctCode, A.AcctName, A.DC AS AcctDC, S.Init, S.YD, "
            "S.YC, S.Bal FROM S JOIN T0102010 A ON A.AcctID = S.AcctID "
            "UNION ALL SELECT 0 - A.AcctType, A.AcctType, '', CAST(MAX(T.AcctType) AS varchar(12)), MAX(T.AcctTypeDesc), "
            "MAX(T.AcctTypeDC), SUM(S.Init), SUM(S.YD), SUM(S.YC), SUM(S.Bal) FROM S JOIN T0102010 A ON A.AcctID = "
            "S.AcctID LEFT JOIN T0102011 T ON T.AcctType = A.AcctType WHERE A.Levels = 1 GROUP BY A.AcctType "
            "UNION ALL SELECT 0, 9999, '', '合计', '', '', SUM(S.Init), SUM(S.YD), SUM(S.YC), SUM(S.Bal) FROM S "
            "JOIN T0102010 A ON A.AcctID = S.AcctID WHERE A.Levels = 1) "
            "SELECT AcctID, AcctCode, AcctName, AcctDC, "
            "CASE WHEN Init IS NULL OR Init = 0 THEN 'E' WHEN Init < 0 THEN 'C' ELSE 'D' END, "
            "CASE WHEN Init < 0 THEN 0 - Init WHEN Init > 0 THEN Init END, "
            "CASE WHEN YD <> 0 THEN YD END, CASE WHEN YC <> 0 THEN YC END, "
            "CASE WHEN Bal IS NULL OR Bal = 0 THEN 'E' WHEN Bal < 0 THEN 'C' ELSE 'D' END, "
            "CASE WHEN Bal < 0 THEN 0 - Bal WHEN Bal > 0 THEN Bal END "
            "FROM R ORDER BY AcctType, LevelCode";
        allCur.reset(TQXCustomForm::Create<TFinAccountingBalanceMForm>());
        allCur->PrepareModule(canShow);
        allCur->SetCurrency(QStringLiteral("ALLCUR"));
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

    // The by-item save's writes done raw: the account's 20 item openings
    // replaced, its start rows of both tables written, then each later
    // period of both tables opened at the prior closing and closed.
    QByteArray RawItemSave()
    {
        ++round;
        QByteArray sql = "BEGIN; DELETE FROM T0211018 WHERE AcctID = 1 AND PeriodID = 1 AND CurrCode = 'RMB'; ";
        for (int c = 1; c <= Customers; ++c)
            sql += QStringLiteral("INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, CustomerID, InitDC, InitBalance, "
                                  "InitBalanceFC) VALUES (1, 1, 0, 'RMB', %1, 'D', %2, %2); ")
                       .arg(c)
                       .arg(c + round)
                       .toUtf8();
        sql += "UPDATE T0211008 SET InitBalance = (SELECT I.InitBalance FROM T0211018 I WHERE I.AcctID = 1 AND I.PeriodID = 1 "
               "AND I.CustomerID = T0211008.CustomerID), Balance = (SELECT I.InitBalance FROM T0211018 I WHERE I.AcctID = 1 "
               "AND I.PeriodID = 1 AND I.CustomerID = T0211008.CustomerID) WHERE PeriodID = 1 AND AcctID = 1 AND CurrCode = 'RMB'; "
               "UPDATE T0211007 SET InitBalance = (SELECT SUM(I.InitBalance) FROM T0211018 I WHERE I.AcctID = 1 AND "
               "I.PeriodID = 1), Balance = (SELECT SUM(I.InitBalance) FROM T0211018 I WHERE I.AcctID = 1 AND I.PeriodID = 1) "
               "WHERE PeriodID = 1 AND AcctID = 1 AND CurrCode = 'RMB'; ";
        for (int p = 2; p <= 1 + LaterPeriods; ++p) {
            const QString prior = QString::number(p - 1);
            const QString next = QString::number(p);
            sql += QStringLiteral("UPDATE T0211008 SET InitBalance = (SELECT B.Balance FROM T0211008 B WHERE B.PeriodID = %1 "
                                  "AND B.AcctID = 1 AND B.CurrCode = 'RMB' AND B.CustomerID = T0211008.CustomerID) "
                                  "WHERE PeriodID = %2 AND AcctID = 1 AND CurrCode = 'RMB'; "
                                  "UPDATE T0211008 SET Balance = COALESCE(InitBalance, 0) + COALESCE(Debit, 0) - "
                                  "COALESCE(Credit, 0) WHERE PeriodID = %2 AND AcctID = 1 AND CurrCode = 'RMB'; "
                                  "UPDATE T0211007 SET InitBalance = (SELECT B.Balance FROM T0211007 B WHERE B.PeriodID = %1 "
                                  "AND B.AcctID = 1 AND B.CurrCode = 'RMB') WHERE PeriodID = %2 AND AcctID = 1 AND "
                                  "CurrCode = 'RMB'; UPDATE T0211007 SET Balance = COALESCE(InitBalance, 0) + "
                                  "COALESCE(Debit, 0) - COALESCE(Credit, 0) WHERE PeriodID = %2 AND AcctID = 1 AND "
                                  "CurrCode = 'RMB'; ")
                       .arg(prior, next)
                       .toUtf8();
        }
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

void ByItemSave12(benchmark::State& state)
{
    int round = 0;
    shared->form->LoadBalances();
    for (auto _ : state) {
        ++round;
        shared->form->LocateAccount(1);
        bool saved = false;
        shared->form->RunItemDialog = [&](TFinAccountingBalanceItemMForm& d) {
            d.cdsData->First();
            d.EnterValue(QStringLiteral("InitBalance"), QString::number(100 + round));
            saved = d.Save();
            return saved ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        shared->form->EditByItem();
        if (!saved) {
            state.SkipWithError("by-item save refused");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Customers * LaterPeriods);
}

void RawByItemSave12(benchmark::State& state)
{
    tallybench::RawWriteEach(state, [] { return shared->RawItemSave(); }, shared->pgInfo, shared->file,
                             Customers * LaterPeriods);
}

void Consolidated5000(benchmark::State& state)
{
    for (auto _ : state) {
        try {
            shared->allCur->LoadBalances();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    if (shared->allCur->cdsData->RecordCount() < Accounts)
        state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * Accounts);
}

// The consolidated view's rows as text, one a row in its order: the
// account id, code, name, account side, then the opening's direction and
// amount, the year debit and credit and the closing's direction and
// amount, amounts in fen (an empty value for NULL).
QStringList ConsolidatedRows(const std::vector<QStringList>& rows)
{
    QStringList out;
    for (const QStringList& v : rows) {
        QStringList line;
        for (int col = 0; col < v.size(); ++col) {
            const bool amount = col == 5 || col == 6 || col == 7 || col == 9;
            line << (amount && !v[col].isEmpty() ? QString::number(std::llround(v[col].toDouble() * 100)) : v[col]);
        }
        out << line.join(u'|');
    }
    return out;
}

// The raw statement's rows as text (NULL as empty).
std::vector<QStringList> RawRows(const QByteArray& sql)
{
    return tallybench::RawTextRows(sql, shared->pgInfo, shared->file);
}

// The view's rows as the raw statement gives them.
std::vector<QStringList> ViewRows(platform::ClientDataSet& data)
{
    static const char* fields[] = {"AcctID", "AcctCode", "AcctName", "AcctDC", "InitDC", "InitBalance",
                                   "YearDebit", "YearCredit", "DC", "Balance"};
    std::vector<QStringList> rows;
    for (data.First(); !data.Eof(); data.Next()) {
        QStringList values;
        for (const char* name : fields) {
            const platform::Field& f = data.FieldByName(QLatin1String(name));
            values << (f.IsNull() ? QString() : f.AsString());
        }
        rows.push_back(values);
    }
    return rows;
}

void RawConsolidated5000(benchmark::State& state)
{
    tallybench::RawRead(state, shared->rawConsolidated, shared->pgInfo, shared->file, Accounts + 2);
    if (state.error_occurred())
        return;
    shared->allCur->LoadBalances();
    const QStringList raw = ConsolidatedRows(RawRows(shared->rawConsolidated));
    const QStringList view = ConsolidatedRows(ViewRows(*shared->allCur->cdsData));
    QString difference;
    for (qsizetype i = 0; i < std::max(raw.size(), view.size()) && difference.isEmpty(); ++i)
        if (raw.value(i) != view.value(i))
            difference = QStringLiteral("row %1: raw %2 view %3").arg(i).arg(raw.value(i), view.value(i));
    std::fprintf(stderr, "raw and view: %lld rows, total %s: %s\n", qint64(raw.size()),
                 qPrintable(raw.isEmpty() ? QString() : raw.last()), difference.isEmpty() ? "agree" : "differ");
    if (!difference.isEmpty())
        state.SkipWithError(("raw and view differ: " + difference).toUtf8().constData());
}

void RawConsolidatedSums5000(benchmark::State& state)
{
    tallybench::RawRead(state, shared->rawSums, shared->pgInfo, shared->file, Accounts);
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
    benchmark::RegisterBenchmark("Consolidated5000", Consolidated5000)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("RawConsolidated5000", RawConsolidated5000)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("RawConsolidatedSums5000", RawConsolidatedSums5000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Save500", Save500)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("RawSave500", RawSave500)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("ByItemSave12", ByItemSave12)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("RawByItemSave12", RawByItemSave12)->Unit(benchmark::kMillisecond)->Iterations(3);
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"Load5000/iterations:3", "RawLoad5000/iterations:3"},
                                              {"Consolidated5000/iterations:3", "RawConsolidated5000/iterations:3"},
                                              {"Save500/iterations:3", "RawSave500/iterations:3"},
                                              {"ByItemSave12/iterations:3", "RawByItemSave12/iterations:3"}});
    shared = nullptr;
    return rc;
}
