// The master-data imports and the item batch edit through the in-process
// server on the run's backend (SQLite, or PostgreSQL under
// scripts/pg-cluster), against raw statements in the same run:
// - 10 000 item rows read from a workbook, checked (the stored codes among
//   100 000 items looked up in bulk) and imported (item, companions, two
//   conversion rows, site and warehouse rows, the base price list by the
//   item save's hook) against the raw look-ups and INSERTs of the same rows
//   in one transaction; goal <= 2x;
// - 10 000 customer rows read, checked and imported (customer, contact,
//   address) against the raw look-ups and INSERTs; goal <= 2x;
// - the batch edit of 2 000 items (one description each) against 2 000
//   raw UPDATEs in one transaction; goal <= 1.5x.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "modules/itemcatalog/DefMaterielBEditForm.h"
#include "modules/itemcatalog/DefMaterielImportForm.h"
#include "modules/salesmasters/DefCustImportForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/MessageDialogScript.h"

#include <QDir>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

constexpr int Stored = 100000;
// Sets the rows per workbook and per raw script alike. The benchmark names registered in main
// spell the number out and do not follow it.
constexpr int Rows = 10000;
constexpr int Edited = 2000;

using tallybench::OnPostgres;

// Answers 1 to every message whatever its text, so that an import or a save can run without a
// user.
struct Quiet : tallytest::MessageDialogScript {
    int Answered(const QString&, const QString&) override { return 1; }
};

// Master data the imports refer to, then 100000 items and 100000 customers. Stored codes start
// with P and C while imported ones start with N and M, so the look-ups search a full table and
// find no duplicate. LastDate cycles through 400 days: item 399 gets 2026-02-04, item 400 is back
// at 2025-01-01.
const char* const PgFill[] = {
    "INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂')",
    "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (5, 'F1', 'W1', '成品库')",
    "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BX', '箱', 'Q')",
    "INSERT INTO T0101000 (MCa, MCaDesc, MCaSort) VALUES (3, '原料', 1)",
    "INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxType) VALUES (1, 'J0', '进项17', 17, 'J'), "
    "(2, 'X0', '销项13', 13, 'X')",
    "INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, Levels, IsLeaf) VALUES (1, 10, '1', '原料', '01.', 1, 1)",
    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCa, MCID, UMCode, CuxUM, PartFTCode, PartWHCode, AcctCase, "
    "CoCase, PartStatus, LastDate) SELECT g, 'P' || lpad(g::text, 6, '0'), '存货' || g || '号', 3, 1, 'PC', 'PC', "
    "'F1', 'W1', 'C', 'A', 'AC', timestamp '2025-01-01' + (g % 400) * interval '1 day' "
    "FROM generate_series(1, 100000) AS g",
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustSName, CustStatus) "
    "SELECT g, 'C' || lpad(g::text, 6, '0'), '客户' || g, '客' || g, 'AC' FROM generate_series(1, 100000) AS g",
};

// Has to produce the same rows as PgFill. A recursive query stands in for generate_series, and
// substr with -6 for lpad: 42 becomes 00000042, of which the last six characters are 000042. The
// time is appended to the date as text.
const char* const SqliteFill[] = {
    "INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂')",
    "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (5, 'F1', 'W1', '成品库')",
    "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BX', '箱', 'Q')",
    "INSERT INTO T0101000 (MCa, MCaDesc, MCaSort) VALUES (3, '原料', 1)",
    "INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxType) VALUES (1, 'J0', '进项17', 17, 'J'), "
    "(2, 'X0', '销项13', 13, 'X')",
    "INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, Levels, IsLeaf) VALUES (1, 10, '1', '原料', '01.', 1, 1)",
    "WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 100000) "
    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCa, MCID, UMCode, CuxUM, PartFTCode, PartWHCode, AcctCase, "
    "CoCase, PartStatus, LastDate) SELECT g, 'P' || substr('000000' || g, -6), '存货' || g || '号', 3, 1, 'PC', 'PC', "
    "'F1', 'W1', 'C', 'A', 'AC', date('2025-01-01', '+' || (g % 400) || ' days') || ' 00:00:00' FROM n",
    "WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 100000) "
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustSName, CustStatus) "
    "SELECT g, 'C' || substr('000000' || g, -6), '客户' || g, '客' || g, 'AC' FROM n",
};

// Pads to six digits like the codes in the fills: Code('N', 42) gives N000042. A longer number
// would be kept whole, not cut.
QByteArray Code(char prefix, int i)
{
    return prefix + QByteArray::number(i).rightJustified(6, '0');
}

// " IN ('a', ...)" look-ups of the codes, 500 at a time.
QByteArray RawLookups(const char* table, const char* column, char prefix)
{
    QByteArray sql;
    // Gives 20 statements for 10000 codes. The inner check against Rows also keeps the last list
    // right when the count is no multiple of 500.
    for (int at = 1; at <= Rows; at += 500) {
        sql += QByteArray("SELECT ") + column + " FROM " + table + " WHERE " + column + " IN (";
        for (int i = at; i < at + 500 && i <= Rows; ++i)
            sql += (i > at ? ", '" : "'") + Code(prefix, i) + '\'';
        sql += "); ";
    }
    return sql;
}

// Fills the database, then prepares both inputs of every comparison before any timing starts: the
// workbooks for the forms and complete SQL scripts for the raw side. The workbooks live in dir,
// which removes them when Env is destroyed.
struct Env : tallybench::ServerBench {
    QTemporaryDir dir;
    QString items, customers;
    QByteArray rawItems, rawCustomers, rawEdits;
    Quiet quiet;

    Env()
    {
        FillBackend(PgFill, SqliteFill);
        for (int type : {1110, 1015, 1030, 1810})
            fixture.GrantRight(type);
        // Logs in again after the fill and the grants, so that the session being measured begins
        // with both in place.
        fixture.shell->Logout();
        if (fixture.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password) != 0)
            qFatal("log-in failed");
        // The factory inserted by the fills; the raw rows carry the same code.
        QXDllExport::SysValues.FTCode = QStringLiteral("F1");
        WriteWorkbooks();
        // The raw item write: the code look-ups, then per item its rows.
        QByteArray sql = "BEGIN; " + RawLookups("T0101010", "PartCode", 'N');
        for (int i = 1; i <= Rows; ++i) {
            // Raw keys start at 2000001, well above the 100000 filled ones, so that DropItems can
            // tell the new rows by number.
            const QByteArray id = QByteArray::number(2000000 + i);
            // Two conversion rows per item need two keys: item 1 takes 4000002 and 4000003, item 2
            // takes 4000004 and 4000005, so they never collide.
            const QByteArray alt = QByteArray::number(4000000 + 2 * i);
            // The values follow the workbook: base unit PC, auxiliary unit BX holding 12, purchase
            // tax 1 and sales tax 2. The base price of 1 with 13 percent tax gives the TaxPrice of
            // 1.13.
            sql += "INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCa, MCID, UMCase, UMCode, CuxUMCase, CuxUM, "
                   "PartFTCode, PartWHCode, AcctCase, CoCase, PartStatus, IsSale, QtyDecimal, PriceDecimal, LastDate) "
                   "VALUES (" + id + ", '" + Code('N', i) + "', '新存货', 3, 1, 'Q', 'PC', 'Q', 'BX', 'F1', 'W1', 'C', "
                   "'A', 'AC', 1, 2, 2, '2026-01-05'); "
                   "INSERT INTO T0101011 (PurPartID, PurUM, PurPackUM, PartPurTaxID, PurUMQty, PurPackUMQty) VALUES (" +
                   id + ", 'PC', 'BX', 1, 1, 12); "
                   "INSERT INTO T0101012 (SalPartID, SalUM, SalPackUM, SalBasePrice, PartSalTaxID, SalUMQty, SalPackUMQty) "
                   "VALUES (" + id + ", 'PC', 'BX', 1, 2, 1, 12); "
                   "INSERT INTO T0101016 (PlanPartID, PlanUM) VALUES (" + id + ", 'PC'); "
                   "INSERT INTO T0101017 (EngPartID) VALUES (" + id + "); "
                   "INSERT INTO T010101A (PartPropID) VALUES (" + id + "); "
                   "INSERT INTO T0100046 (ALTID, PartID, UMCode, Mole, Denom, BaseUM, Gene, FixTag, UseTag) VALUES (" +
                   alt + ", " + id + ", 'PC', 1, 1, 'PC', 1, 'Y', 'Y'), (" + QByteArray::number(4000001 + 2 * i) +
                   ", " + id + ", 'BX', 1, 12, 'PC', 12, 'Y', 'Y'); "
                   "INSERT INTO T0101015 (FTPartID, FTFTCode, FTWHCode, FTUM, FTPackUM, FromCase, FTAcctCase) VALUES (" +
                   id + ", 'F1', 'W1', 'PC', 'BX', 'P', 'W'); "
                   "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvPackUM) VALUES (" + id +
                   ", 'F1', 'W1', 'PC', 'BX'); "
                   "INSERT INTO T0108131 (PLItem, PLCode, PartID, ItNum, UMCode, Price, TaxID, TaxPrcnt, TaxPrice) "
                   "VALUES (" + id + ", 1, " + id + ", " + id + ", 'PC', 1, 2, 13, 1.13); ";
        }
        // The look-ups and all INSERTs share one transaction, so the raw side pays for a single
        // commit.
        rawItems = sql + "COMMIT;";
        sql = "BEGIN; " + RawLookups("T0108010", "CustCode", 'M');
        for (int i = 1; i <= Rows; ++i) {
            const QByteArray id = QByteArray::number(2000000 + i);
            // The contact and the address reuse the customer's number as their own key, so the
            // three rows can refer to each other without reading a key back.
            sql += "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustSName, CustCase, CustStatus, DocCur, "
                   "LinkManID, LinkMan, AddressID, Address, Telephone, CreditDays, LastSalDate) VALUES (" + id + ", '" +
                   Code('M', i) + "', '新客户', '新', 'C', 'AC', 'RMB', " + id + ", '联系人', " + id +
                   ", '地址', '电话', 30, '2026-01-05'); "
                   "INSERT INTO T0100096 (LinkManID, CustomerID, ShowName, FirstName, IsTemp) VALUES (" + id + ", " + id +
                   ", '联系人', '联系人', 0); "
                   "INSERT INTO T0100095 (AddressID, CustomerID, CtryCode, DefPayTo, DefShipTo, AddrDesc, AddPhone) VALUES (" +
                   id + ", " + id + ", 'CN', 1, 1, '地址', '电话'); ";
        }
        rawCustomers = sql + "COMMIT;";
        // Updates add no rows, so this script can be repeated on the same 2000 items without
        // anything being dropped in between.
        sql = "BEGIN; ";
        for (int i = 1; i <= Edited; ++i)
            sql += "UPDATE T0101010 SET PartDesc = '改' WHERE PartID = " + QByteArray::number(i) + "; ";
        rawEdits = sql + "COMMIT;";
    }

    // Writes one workbook for each import form, with the headers in row 0 and the data from row 1
    // on. Any write error ends the run, since the benchmarks cannot start without their input.
    void WriteWorkbooks()
    {
        items = dir.filePath(QStringLiteral("items.xlsx"));
        lxw_workbook* book = workbook_new(items.toUtf8().constData());
        lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
        // The order here fixes the column numbers used below.
        const char* headers[] = {"存货编码", "存货描述", "基本计量单位", "辅助计量单位", "每辅助单位数量", "存货主分类代码",
                                 "默认存放仓库", "记帐科目依据", "存货组", "采购税率", "销售税率", "是否销售"};
        for (int c = 0; c < 12; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), headers[c], nullptr);
        for (int r = 1; r <= Rows; ++r) {
            // Units, warehouse and item group are given by name, as the fills store them, so the
            // import has to resolve them to PC, BX, W1 and so on. The empty slots 0 and 4 are the
            // code, which differs per row, and the quantity, which is written as a number.
            const char* texts[] = {nullptr, "新存货", "个", "箱", nullptr, "1", "成品库", "按存货分类", "原料"};
            worksheet_write_string(ws, lxw_row_t(r), 0, Code('N', r).constData(), nullptr);
            for (int c = 1; c < 9; ++c)
                if (texts[c])
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), texts[c], nullptr);
            worksheet_write_number(ws, lxw_row_t(r), 4, 12, nullptr);
            // The tax columns hold rates, which match the filled tax rows of 17 and 13 percent.
            worksheet_write_number(ws, lxw_row_t(r), 9, 17, nullptr);
            worksheet_write_number(ws, lxw_row_t(r), 10, 13, nullptr);
            worksheet_write_string(ws, lxw_row_t(r), 11, "是", nullptr);
        }
        // Closing writes the file and frees the workbook with its sheets, so book and ws must be
        // assigned anew before the next use.
        if (workbook_close(book) != LXW_NO_ERROR)
            qFatal("cannot write the workbook");
        customers = dir.filePath(QStringLiteral("customers.xlsx"));
        book = workbook_new(customers.toUtf8().constData());
        ws = workbook_add_worksheet(book, nullptr);
        // These headers are field names, unlike the captions in the item workbook.
        const char* partnerHeaders[] = {"CustCode", "CustName", "CustSName", "LinkMan", "Address", "Telephone"};
        for (int c = 0; c < 6; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), partnerHeaders[c], nullptr);
        for (int r = 1; r <= Rows; ++r) {
            worksheet_write_string(ws, lxw_row_t(r), 0, Code('M', r).constData(), nullptr);
            // Slot 0 only keeps the indexes equal to the column numbers; the loop starts at 1
            // because the code is already written.
            const char* texts[] = {nullptr, "新客户", "新", "联系人", "地址", "电话"};
            for (int c = 1; c < 6; ++c)
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), texts[c], nullptr);
        }
        if (workbook_close(book) != LXW_NO_ERROR)
            qFatal("cannot write the workbook");
    }

    // Puts the item tables back to the filled state, so that the next iteration can import the
    // same codes again. It relies on every imported item having a key above 100000, for the form
    // as well as for the raw script. The item row goes last, after the rows that refer to it.
    void DropItems()
    {
        auto& db = fixture.server.Set(QStringLiteral("demo"));
        for (const char* del :
             {"DELETE FROM T0101011 WHERE PurPartID > 100000", "DELETE FROM T0101012 WHERE SalPartID > 100000",
              "DELETE FROM T0101016 WHERE PlanPartID > 100000", "DELETE FROM T0101017 WHERE EngPartID > 100000",
              "DELETE FROM T010101A WHERE PartPropID > 100000", "DELETE FROM T0100046 WHERE PartID > 100000",
              "DELETE FROM T0101015 WHERE FTPartID > 100000", "DELETE FROM T0101013 WHERE InvPartID > 100000",
              "DELETE FROM T0108131 WHERE PartID > 100000", "DELETE FROM T0101010 WHERE PartID > 100000"})
            db.Execute(QLatin1String(del));
    }
    // Does the same for the customers: contacts and addresses first, then the customer rows above
    // 100000.
    void DropCustomers()
    {
        auto& db = fixture.server.Set(QStringLiteral("demo"));
        for (const char* del : {"DELETE FROM T0100096 WHERE CustomerID > 100000",
                                "DELETE FROM T0100095 WHERE CustomerID > 100000",
                                "DELETE FROM T0108010 WHERE CustomerID > 100000"})
            db.Execute(QLatin1String(del));
    }
};

Env* shared = nullptr;

// Runs one complete import per iteration: create and show the form, read the sheet, then let
// Choose check and store the rows. Form needs ReadSheet, cdsData, Choose and result; drop must
// remove whatever the import stored.
template <class Form>
void Import(benchmark::State& state, const QString& path, const std::function<void()>& drop)
{
    for (auto _ : state) {
        std::unique_ptr<Form> form(TQXCustomForm::Create<Form>());
        form->show();
        // The row count is checked as well, because a partly read sheet would look like a fast
        // import.
        if (!form->ReadSheet(path) || form->cdsData->RecordCount() != Rows) {
            state.SkipWithError("read failed");
            break;
        }
        form->Choose();
        // The dialog result is the sign of success here: anything but Accepted ends the benchmark
        // with an error.
        if (form->result() != int(QDialog::Accepted)) {
            state.SkipWithError("import failed");
            break;
        }
        // Closing the form and deleting the rows are kept out of the timing. The form goes first,
        // so it no longer exists when its rows are deleted.
        state.PauseTiming();
        form.reset();
        drop();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void ItemImport10000(benchmark::State& state)
{
    Import<TDefMaterielImportForm>(state, shared->items, [] { shared->DropItems(); });
}

// Uses the same clean-up as the form's import, so both sides insert into tables of the same size.
void RawItemImport10000(benchmark::State& state)
{
    tallybench::RawWrite(state, shared->rawItems.constData(), shared->pgInfo, shared->file, Rows,
                         [] { shared->DropItems(); });
}

void CustomerImport10000(benchmark::State& state)
{
    Import<TDefCustImportForm>(state, shared->customers, [] { shared->DropCustomers(); });
}

void RawCustomerImport10000(benchmark::State& state)
{
    tallybench::RawWrite(state, shared->rawCustomers.constData(), shared->pgInfo, shared->file, Rows,
                         [] { shared->DropCustomers(); });
}

// The batch edit's save of 2 000 changed descriptions (the rows loaded and
// edited outside the timing).
void BatchEdit2000(benchmark::State& state)
{
    // Numbers the iterations so that each one saves a new text, first 改1, then 改2. With a fixed
    // text, later rounds would only set what is already stored.
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TDefMaterielBEditForm> form(TQXCustomForm::Create<TDefMaterielBEditForm>());
        // The limit and the condition are set before the form is shown. Either one alone would
        // select the 2000 filled items with the lowest keys, the same ones the raw UPDATEs change.
        form->TopText = QStringLiteral("TOP %1 ").arg(Edited);
        form->SetCondition(QStringLiteral("PartID <= %1").arg(Edited));
        form->show();
        platform::ClientDataSet& d = *form->cdsData;
        if (d.RecordCount() != Edited) {
            state.SkipWithError("wrong row count");
            break;
        }
        ++round;
        for (d.First(); !d.Eof(); d.Next()) {
            d.Edit();
            d.FieldByName(QStringLiteral("PartDesc")).SetAsString(QStringLiteral("改%1").arg(round));
            d.Post();
        }
        // From here on only the save is measured; loading and editing the rows are done.
        state.ResumeTiming();
        if (!form->Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Edited);
}

// Passes no clean-up, as the UPDATEs leave the number of rows unchanged.
void RawBatchEdit2000(benchmark::State& state)
{
    tallybench::RawWrite(state, shared->rawEdits.constData(), shared->pgInfo, shared->file, Edited);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    // The benchmark functions take no Env argument and reach it through this pointer, so it must
    // be set before they run.
    shared = &env;
    // The iteration count is fixed per benchmark, which keeps the long imports to two rounds and
    // gives both sides of a pair the same number.
    const auto add = [](const char* name, auto fn, int iterations) {
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    };
    add("ItemImport10000", ItemImport10000, 2);
    add("RawItemImport10000", RawItemImport10000, 2);
    add("CustomerImport10000", CustomerImport10000, 2);
    add("RawCustomerImport10000", RawCustomerImport10000, 2);
    add("BatchEdit2000", BatchEdit2000, 20);
    add("RawBatchEdit2000", RawBatchEdit2000, 20);
    // Google Benchmark appends the fixed iteration count to the name, so the pairs must carry the
    // suffix: a count changed above has to change here too.
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"ItemImport10000/iterations:2", "RawItemImport10000/iterations:2"},
                                              {"CustomerImport10000/iterations:2", "RawCustomerImport10000/iterations:2"},
                                              {"BatchEdit2000/iterations:20", "RawBatchEdit2000/iterations:20"}});
    // Cleared before env is destroyed at the end of main, so the pointer never refers to a dead
    // object.
    shared = nullptr;
    return rc;
}
