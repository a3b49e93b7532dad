// The sales order over a filled account set, through the in-process server
// behind the local connection: 100 000 orders with 1 000 000 lines and
// 100 000 quotations with 1 000 000 lines (ten each), and 20 approved
// quotations of customer 9 with 50 lines each:
// - FinderFirstPage: the order finder's first page (QX_SALDocOrder with
//   the finder's command text: TOP 2000, closed and cancelled orders left
//   out, newest first), 2 000 rows; against the same wrapped statement
//   read raw with every value;
// - LinePicker: the quotation line picker's list over ten chosen
//   quotations (QX_SALDocQuotationList, "DocEntry IN (...)" and the open
//   states), 100 rows; against the same wrapped statement read raw;
// - OrderLinePicker: the shipping documents' and the invoice's order line
//   picker over ten chosen orders (QX_SALDocOrderList, "DocEntry IN
//   (...) AND OpenQty <> 0 AND ItStatus <> 'A'"), 100 rows; against the
//   same wrapped statement read raw;
// - Approve1000: approving a new order whose 1 000 lines were taken from
//   the 20 quotations through the line picker (the copy outside the
//   timing): TSalOrderDM::AuditDocument, i.e. the checks, the one-call
//   save (id, number, header and lines, the document hooks: each order
//   line's quantity off its quotation line, the quotations' flags, the
//   lines started) and the reload; against the writes that approval
//   implies, made by hand in one transaction with statements prepared once
//   (the id and number counters, the stored header and lines as INSERTs
//   of their columns that hold a value, the lines not yet started, one
//   guarded UPDATE per quotation line taken, the 20 quotation flags, the
//   lines' start). The stored order is removed and the quotations put
//   back outside the timing of both.
// Goal: each within 2x its raw form.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_salorderdesk).
//
// Measured on the 15-core build machine under load (three runs each,
// medians): SQLite, load 25-32: finder 18-21 ms against 16-18 ms raw
// (1.19x), picker 0.61-0.67 ms against 0.72 ms (0.86x), approval 63-72 ms
// against 24-30 ms (2.48x; 2.40-2.62); PostgreSQL, load 43-46: finder
// 343-378 ms against 335-368 ms (0.96x), picker 1.9-3.3 ms against
// 1.4-1.5 ms (1.55x; 1.34-2.34), approval 361-412 ms against 300-399 ms
// (1.18x). The approval on SQLite misses its goal; of its time the hooks
// are about a fifth (their writes about what the raw UPDATEs cost), the
// apply of the header and lines about a third, the client's delta and
// request about a fifth and the reload of the stored order the rest (see
// docs/server.md, "Quotations and orders on the server"). The PostgreSQL
// picker measured again on its own (load 45-63, 3 and 5 repetitions):
// medians 2.89 against 1.49 ms (1.94x) and 2.20 against 1.64 ms (1.34x);
// the client's CPU 0.63 ms a read against 0.16 ms raw.
// With PostgreSQL's indexes in the NULL order of sorted reads (load 55-65,
// median of 3): finder 34.6 ms against 23.1 ms raw (1.50x), where both
// sides sorted every open order before (docs/platform.md, "Indexes in the
// NULL order of sorted reads").
// The order line picker (load 29-45, medians of 3): SQLite 0.63 ms against
// 0.72 ms raw (0.94x); PostgreSQL 3.20 ms against 1.52 ms (2.20x, missed),
// the client's CPU 0.72 ms a read against 0.15 ms raw, as for the
// quotation picker above (the client's read of a wide list: about 60
// columns a row here).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "controls/forms/QXMsgDialogs.h"
#include "documents/sales/SalFinders.h"
#include "documents/sales/SalShipDM.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/salesbookings/SalOrderDM.h"
#include "modules/salesbookings/SalOrderPickers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/Connection.h"
#include "platform/ui/GridView.h"
#include "server/sysdb/SystemData.h"
#include "testing/PluginFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

#include <memory>

namespace {

using platform::Variant;
using platform::sql::Connection;
using tallybench::OnPostgres;

constexpr int Documents = 100000;
constexpr int LinesEach = 10;
constexpr int Items = 100;
constexpr int Customers = 1000;
constexpr int FirstSource = Documents + 1;   // quotations 100 001 ... 100 020
constexpr int Sources = 20;
constexpr int SourceLines = 50;
constexpr int OrderLines = Sources * SourceLines;
constexpr int FinderRows = 2000;
constexpr int PickerRows = 10 * LinesEach;

const QString PickedQuotations = QStringLiteral(" DocEntry IN (1000,11000,22000,33000,44000,55000,66000,77000,88000,99000) ");
// Ten approved orders a delivery or an invoice takes from.
const QString PickedOrders = QStringLiteral(" DocEntry IN (1001,11001,22001,33001,44001,55001,66001,77001,88001,99001) ");

// "INSERT ... SELECT <select> FROM <n rows>" of the backend, g.n = 1..count.
QString Series(const QString& insert, const QString& select, int count)
{
    if (OnPostgres())
        return insert + QStringLiteral(" SELECT ") + select + QStringLiteral(" FROM generate_series(1, %1) AS g(n)").arg(count);
    return QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ").arg(count) + insert +
           QStringLiteral(" SELECT ") + select + QStringLiteral(" FROM g");
}

// A date n minutes after the start of 2025, and a number in seven digits.
QString Minutes(const QString& n)
{
    return OnPostgres() ? QStringLiteral("timestamp '2025-01-01' + (%1) * interval '1 minute'").arg(n)
                        : QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', '2025-01-01', '+' || (%1) || ' minutes')").arg(n);
}

QString Digits(const QString& n)
{
    return OnPostgres() ? QStringLiteral("lpad((%1)::text, 7, '0')").arg(n) : QStringLiteral("printf('%07d', %1)").arg(n);
}

struct Env {
    tallytest::PluginFixture fixture{tallytest::ConnectionKind::Local,
                                     OnPostgres() ? tallytest::Backend::PostgreSQL : tallytest::Backend::SQLite};
    std::unique_ptr<frameworktest::InProcessPlugin> plugin;
    std::unique_ptr<Connection> raw;   // the account set, for the fill, the resets and the raw side
    std::unique_ptr<TSalOrderDM> dm;
    QString finderCommand;
    QString pickerCommand;
    QString orderSql;
    QString quotationListSql;
    QString orderPickerCommand;
    QString orderListSql;

    Env()
    {
        platform::sql::ConnectionDescriptor d;
        if (OnPostgres()) {
            d = platform::sql::ConnectionDescriptor::Parse(tallytest::PgText());
            d.database = fixture.server.Set(QStringLiteral("demo")).Row().DBName;
        } else {
            d.database = QDir(fixture.server.settings.DataPath).filePath(QStringLiteral("demo.db"));
        }
        raw = Connection::Open(d);
        Fill();
        fixture.shell->Logout();
        if (fixture.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password) != 0)
            qFatal("log-in failed");
        plugin = std::make_unique<frameworktest::InProcessPlugin>(*fixture.shell);
        fixture.shell->SetDocDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
        QXDllExport::SysDecimal.Quantities = 2;
        QXDllExport::SysValues.CurDigit = 2;
        dm = std::make_unique<TSalOrderDM>();

        const KeyFinderKind& finder = SalFinders::Order();
        finderCommand = TDocFindForm::BuildCommandText(TDocFindForm().TopText, QString(),
                                                       QString(), QString(), finder.where, finder.order);
        pickerCommand = TDocFindForm::BuildCommandText(
            QString(), PickedQuotations + QStringLiteral(" AND ") + SalesOrderSources().kinds.front().openCondition,
            QString(), QString(), QString(), QStringLiteral("DocEntry, ItNum, DocIt"));
        // The providers' SELECTs as the account set stores them (column
        // sets expanded).
        orderSql = ProviderSelect("server/accountset/sql/providers/QX_SALDocOrder.sql");
        quotationListSql = ProviderSelect("documents/sql/providers/QX_SALDocQuotationList.sql");
        // The shipping documents' order line picker: the chosen orders'
        // open lines.
        orderPickerCommand = TDocFindForm::BuildCommandText(
            QString(),
            PickedOrders + QStringLiteral(" AND ") +
                SalShipSources::Kind("rbForOrder", QStringLiteral("销售订单"), "QX_SALDocOrder", "QX_SALDocOrderList").openCondition,
            QString(), QString(), QString(), QStringLiteral("DocEntry, ItNum, DocIt"));
        orderListSql = ProviderSelect("server/accountset/sql/providers/QX_SALDocOrderList.sql");
    }

    void Execute(const QString& sql) { raw->Execute(sql); }

    // A provider's SELECT as the server holds it (column sets expanded).
    static QString ProviderSelect(const char* source)
    {
        return SystemData::ReadSource(QStringLiteral(TALLY_SOURCE_DIR), QLatin1String(source)).provider.SqlSelect;
    }

    void Fill()
    {
        for (const int type : {8101, 8105})
            fixture.GrantRight(type, 1);
        raw->BeginTrans();
        raw->SetStatementSavepoints(false);
        // Numbering and ids of the orders.
        Execute(QStringLiteral("DELETE FROM T0000030 WHERE ObjType = 8101"));
        Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, NumFormat, NextNum) "
                               "VALUES (8101, 1, '订', 0, 1, 'M', '[C:SO][D:YYMM][N:000000]', 1)"));
        Execute(QStringLiteral("DELETE FROM T0000040 WHERE EntryTag = '8101'"));
        Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES "
                               "('QX', '8101', 'T0810100', 'DocEntry', 1, 0)"));
        // Master data: units, tax, warehouse, items with sales data, the
        // sales office, employees, customers (9 the order's, with its
        // addresses).
        Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BOX', '箱', 'Q')"));
        Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate) VALUES (1, 'V13', '增值税', 13)"));
        Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, '01', 'W1', '成品库')"));
        Execute(QStringLiteral("INSERT INTO T0108104 (SOCode, SOName) VALUES ('S1', '华东办'), ('S2', '华南办')"));
        Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'E1', '张三'), (2, 'E2', '李四')"));
        Execute(Series(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, IsSale, PartStatus, PartFTCode, "
                                      "PartWHCode, QtyDecimal, PriceDecimal)"),
                       QStringLiteral("n, 'P' || n, '零件' || n, 'PC', 1, 'AC', '01', 'W1', 2, 2"), Items));
        Execute(Series(QStringLiteral("INSERT INTO T0101012 (SalPartID, SalUM, SalBasePrice, PartSalTaxID)"),
                       QStringLiteral("n, 'PC', 3, 1"), Items));
        Execute(Series(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, SOCode, PayTerm, DocCur)"),
                       QStringLiteral("n, 'C' || ") + Digits(QStringLiteral("n")) +
                           QStringLiteral(", '客户' || n, 'AC', 'S1', '30', 'RMB'"),
                       Customers));
        Execute(QStringLiteral("INSERT INTO T0100095 (AddressID, CustomerID, AddrDesc, DefShipTo, DefPayTo) VALUES "
                               "(1, 9, '上海市长宁路1号', 1, 1)"));
        // Orders 1 ... 100 000 (every twentieth closed), ten lines each.
        const QString header = QStringLiteral(
            "INSERT INTO %1 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
            "SOCode, SpID, DocCur, DocRate, DocType, NumCa, DlvDate, DocTotal, DocTotalFC, Remark)");
        const QString headerValues =
            QStringLiteral("n, %1, '%2' || ") + Digits(QStringLiteral("n")) +
            QStringLiteral(", ") + Minutes(QStringLiteral("n")) +
            QStringLiteral(", CASE WHEN n % 20 = 0 THEN 'CL' ELSE 'AC' END, '正文', n % %3 + 1, 'C' || ") +
            Digits(QStringLiteral("n % %3 + 1")) +
            QStringLiteral(", '客户' || (n % %3 + 1), 'S1', n % 2 + 1, 'RMB', 1, 'A', 1, ") + Minutes(QStringLiteral("n")) +
            QStringLiteral(", 3000, 3000, '备注' || n");
        const QString line = QStringLiteral(
            "INSERT INTO %1 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, FixPrice, Price, "
            "DiscPrcnt, ItTotal, ItTotalFC, TaxID, TaxPrcnt, ItStatus, FTCode, WHCode, ItCur, DeciDigit, ExchRate)");
        const QString lineValues = QStringLiteral(
            "(n - 1) / %1 + %2, (n - 1) % %1 + 1, (n - 1) % %1 + 1, (n - 1) % %3 + 1, 'P' || ((n - 1) % %3 + 1), "
            "'零件' || ((n - 1) % %3 + 1), 'PC', '个', 100, 100, 3, 3, 0, 300, 300, 1, 13, 'N', '01', 'W1', 'RMB', 2, 1");
        Execute(Series(header.arg(QLatin1String("T0810100")), headerValues.arg(8101).arg(QLatin1String("SO")).arg(Customers),
                       Documents));
        Execute(Series(line.arg(QLatin1String("T0810120")), lineValues.arg(LinesEach).arg(1).arg(Items), Documents * LinesEach));
        // Quotations 1 ... 100 000 the same way, and 100 001 ... 100 020 of
        // customer 9, approved, 50 lines each.
        Execute(Series(header.arg(QLatin1String("T0810500")), headerValues.arg(8105).arg(QLatin1String("SQ")).arg(Customers),
                       Documents));
        Execute(QStringLiteral("UPDATE T0810500 SET UpdOpening = 'N'"));
        Execute(Series(line.arg(QLatin1String("T0810520")), lineValues.arg(LinesEach).arg(1).arg(Items), Documents * LinesEach));
        Execute(Series(header.arg(QLatin1String("T0810500")),
                       QStringLiteral("n + %1, 8105, 'SQC' || n, ").arg(Documents) + Minutes(QStringLiteral("n")) +
                           QStringLiteral(", 'AC', '正文', 9, 'C0000009', '客户9', 'S1', 1, 'RMB', 1, 'A', 1, ") +
                           Minutes(QStringLiteral("n")) + QStringLiteral(", 15000, 15000, '报价' || n"),
                       Sources));
        Execute(QStringLiteral("UPDATE T0810500 SET UpdOpening = 'N' WHERE DocEntry >= %1").arg(FirstSource));
        Execute(Series(line.arg(QLatin1String("T0810520")), lineValues.arg(SourceLines).arg(FirstSource).arg(Items),
                       Sources * SourceLines));
        raw->SetStatementSavepoints(true);
        raw->CommitTrans();
        Execute(OnPostgres() ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
    }

    // Removes the orders the runs stored and puts the quotations back.
    void Reset()
    {
        raw->BeginTrans();
        raw->SetStatementSavepoints(false);
        Execute(QStringLiteral("DELETE FROM T0810120 WHERE DocEntry > %1").arg(Documents));
        Execute(QStringLiteral("DELETE FROM T0810100 WHERE DocEntry > %1").arg(Documents));
        Execute(QStringLiteral("UPDATE T0810520 SET OpenQty = Qty, ItStatus = 'N', TargetType = NULL, TargetEntry = NULL, "
                               "TargetIt = NULL, TargetRef = NULL WHERE DocEntry >= %1")
                    .arg(FirstSource));
        Execute(QStringLiteral("UPDATE T0810500 SET UpdOpening = 'N' WHERE DocEntry >= %1").arg(FirstSource));
        raw->SetStatementSavepoints(true);
        raw->CommitTrans();
    }

    // A new order of customer 9 with the 1 000 lines of the 20 quotations
    // taken through the pickers, as "引用报价" takes them.
    void NewOrderFromQuotations()
    {
        TSalOrderDM& order = *dm;
        order.NewDocument();
        Variant code{QStringLiteral("C0000009")};
        QString text;
        bool error = false;
        order.CustCodeEntered(code, text, error);
        if (error)
            qFatal("customer: %s", qPrintable(text));
        platform::ClientDataSet& e = order.cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        for (const auto& [field, value] :
             {std::pair{"DocType", Variant(QStringLiteral("A"))}, std::pair{"DlvDate", Variant(QStringLiteral("2026-03-05"))},
              std::pair{"SOCode", Variant(QStringLiteral("S1"))}, std::pair{"SpID", Variant(1)},
              std::pair{"PayTermText", Variant(QStringLiteral("30天"))}, std::pair{"ShipToID", Variant(1)},
              std::pair{"ShipTo", Variant(QStringLiteral("上海"))}, std::pair{"PayToID", Variant(1)},
              std::pair{"PayTo", Variant(QStringLiteral("上海"))}})
            e.FieldByName(QLatin1String(field)).SetValue(value);
        e.Post();
        TSelRefdocForm* docs = order.DocPicker();
        QStringList entries;
        for (int q = 0; q < Sources; ++q)
            entries << QString::number(FirstSource + q);
        docs->ChosenValue = QStringLiteral(" DocEntry IN (") + entries.join(u',') + QStringLiteral(") ");
        docs->RemarkText = QStringLiteral("基于 销售报价单 SQC1...");
        TSelRefitForm* lines = order.LinePicker();
        const SourceKind& kind = SalesOrderSources().kinds.front();
        lines->cdsData->Close();
        lines->SetQtyColumn(kind.openColumn, QStringLiteral("数量"));
        lines->SetAmountColumn(kind.openAmount);
        lines->SetFixedWhere(docs->ChosenValue + QStringLiteral(" AND ") + kind.openCondition);
        lines->Load();
        lines->tvData->SelectAllRows();
        order.TakeQuotationLines();
        if (order.LineCount() != OrderLines)
            qFatal("the copy took %d lines", order.LineCount());
    }
};

Env* shared = nullptr;

// Answers every message dialog with yes as soon as it shows (a polling
// script would leave its interval in the timing).
struct Yes : QObject {
    Yes() { QCoreApplication::instance()->installEventFilter(this); }
    ~Yes() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<TQXMessageDialog*>(watched))
                QMetaObject::invokeMethod(dialog, [dialog] { dialog->done(1); }, Qt::QueuedConnection);
        return false;
    }
};

void ProviderRead(benchmark::State& state, const char* provider, const QString& command, int rows)
{
    tallybench::TimeLookup(state, rows, [&] {
        platform::ClientDataSet cds;
        cds.SetRemoteServer(QXDllExport::ShellConnection);
        cds.SetProviderName(QLatin1String(provider));
        cds.SetCommandText(command);
        cds.Open();
        return cds.RecordCount();
    });
}

QByteArray PgInfo()
{
    return OnPostgres() ? tallybench::PgConnInfo(shared->fixture.server.Set(QStringLiteral("demo")).Row().DBName) : QByteArray();
}

QString SqliteFile()
{
    return OnPostgres() ? QString() : QDir(shared->fixture.server.settings.DataPath).filePath(QStringLiteral("demo.db"));
}

void FinderFirstPage(benchmark::State& state)
{
    ProviderRead(state, "QX_SALDocOrder", shared->finderCommand, FinderRows);
}

void RawFinderFirstPage(benchmark::State& state)
{
    tallybench::RawRead(state, tallybench::RawStatement(shared->finderCommand, shared->orderSql), PgInfo(), SqliteFile(),
                        FinderRows);
}

void LinePicker(benchmark::State& state)
{
    ProviderRead(state, "QX_SALDocQuotationList", shared->pickerCommand, PickerRows);
}

void RawLinePicker(benchmark::State& state)
{
    tallybench::RawRead(state, tallybench::RawStatement(shared->pickerCommand, shared->quotationListSql), PgInfo(),
                        SqliteFile(), PickerRows);
}

void OrderLinePicker(benchmark::State& state)
{
    ProviderRead(state, "QX_SALDocOrderList", shared->orderPickerCommand, PickerRows);
}

void RawOrderLinePicker(benchmark::State& state)
{
    tallybench::RawRead(state, tallybench::RawStatement(shared->orderPickerCommand, shared->orderListSql), PgInfo(),
                        SqliteFile(), PickerRows);
}

void Approve1000(benchmark::State& state)
{
    Env& env = *shared;
    Yes yes;
    // One approval first: the server's first reads of the providers and
    // statements are no part of an approval.
    env.Reset();
    env.NewOrderFromQuotations();
    env.dm->AuditDocument();
    for (auto _ : state) {
        state.PauseTiming();
        env.Reset();
        env.NewOrderFromQuotations();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        try {
            env.dm->AuditDocument();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        if (env.dm->DocState() != 3) {
            state.SkipWithError("the order was not approved");
            break;
        }
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * OrderLines);
}

// The stored rows of the last approval as the raw side writes them again:
// a table's columns that hold a value (RowID left to the table), with the
// values of each row.
struct Rows {
    QStringList columns;
    std::vector<QList<Variant>> values;
};

Rows StoredRows(Connection& c, const QString& sql, int entryColumnShift)
{
    Rows rows;
    platform::sql::Statement st = c.Query(sql);
    std::vector<int> kept;
    std::vector<QList<Variant>> all;
    while (st.Next()) {
        QList<Variant> row;
        for (int k = 0; k < st.ColumnCount(); ++k)
            row << st.Value(k);
        all.push_back(std::move(row));
    }
    for (int k = 0; k < st.ColumnCount(); ++k) {
        const QString name = st.Column(k).name;
        if (name.compare(QLatin1String("RowID"), Qt::CaseInsensitive) == 0)
            continue;
        bool any = false;
        for (const QList<Variant>& row : all)
            any = any || !row[k].IsNull();
        if (any)
            kept.push_back(k);
    }
    for (const int k : kept)
        rows.columns << st.Column(k).name;
    for (const QList<Variant>& row : all) {
        QList<Variant> values;
        for (const int k : kept)
            values << (st.Column(k).name.compare(QLatin1String("DocEntry"), Qt::CaseInsensitive) == 0
                           ? Variant(row[k].ToInt() + entryColumnShift)
                           : row[k]);
        rows.values.push_back(std::move(values));
    }
    return rows;
}

QString InsertText(const char* table, const Rows& rows)
{
    QStringList marks;
    for (qsizetype k = 0; k < rows.columns.size(); ++k)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(table), rows.columns.join(u','), marks.join(u','));
}

void RawApprove1000(benchmark::State& state)
{
    Env& env = *shared;
    Connection& c = *env.raw;
    // One approval through the module gives the rows the raw side writes.
    env.Reset();
    env.NewOrderFromQuotations();
    {
        Yes yes;
        env.dm->AuditDocument();
    }
    const int stored = c.QueryValue(QStringLiteral("SELECT MAX(DocEntry) FROM T0810100")).ToInt();
    // The raw order is the next one: its DocEntry one above.
    const Rows head = StoredRows(c, QStringLiteral("SELECT * FROM T0810100 WHERE DocEntry = %1").arg(stored), 1);
    Rows lines = StoredRows(c, QStringLiteral("SELECT * FROM T0810120 WHERE DocEntry = %1 ORDER BY DocIt").arg(stored), 1);
    // The lines as the save inserts them, not yet started: the start is
    // one of the hook's UPDATEs.
    const auto column = [&lines](const char* name) {
        for (qsizetype k = 0; k < lines.columns.size(); ++k)
            if (lines.columns[k].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return k;
        return qsizetype(-1);
    };
    const qsizetype status = column("ItStatus");
    const qsizetype open = column("OpenQty");
    if (status < 0 || open < 0) {
        state.SkipWithError("the stored lines lack ItStatus or OpenQty");
        return;
    }
    for (QList<Variant>& row : lines.values) {
        row[status] = Variant(QStringLiteral("0"));
        row[open] = Variant(0);
    }
    struct Take {
        Variant qty, entry, it, ref, baseEntry, baseIt;
    };
    std::vector<Take> takes;
    {
        platform::sql::Statement st = c.Query(QStringLiteral(
            "SELECT Qty, DocIt, ItNum, BaseEntry, BaseIt FROM T0810120 WHERE DocEntry = %1 ORDER BY DocIt").arg(stored));
        const QString number = c.QueryValue(QStringLiteral("SELECT DocNum FROM T0810100 WHERE DocEntry = %1").arg(stored)).ToString();
        while (st.Next())
            takes.push_back({st.Value(0), Variant(stored + 1), st.Value(1), Variant(number + u'-' + st.Value(2).ToString()),
                             st.Value(3), st.Value(4)});
    }
    if (int(lines.values.size()) != OrderLines || int(takes.size()) != OrderLines) {
        state.SkipWithError("the module's approval stored another order");
        return;
    }
    const QString insertHead = InsertText("T0810100", head);
    const QString insertLine = InsertText("T0810120", lines);
    for (auto _ : state) {
        state.PauseTiming();
        env.Reset();
        state.ResumeTiming();
        c.BeginTrans();
        c.SetStatementSavepoints(false);
        c.Execute(QStringLiteral("UPDATE T0000040 SET EntryID = EntryID + 1 WHERE EntryTag = '8101'"));
        c.Execute(QStringLiteral("UPDATE T0000030 SET NextNum = NextNum + 1 WHERE ObjType = 8101 AND NumCa = 1"));
        platform::sql::Statement h = c.Prepare(insertHead);
        h.BindAll(head.values.front());
        h.Execute();
        platform::sql::Statement l = c.Prepare(insertLine);
        for (const QList<Variant>& row : lines.values) {
            l.BindAll(row);
            l.Execute();
            l.Reset();
        }
        platform::sql::Statement take = c.Prepare(QStringLiteral(
            "UPDATE T0810520 SET OpenQty = OpenQty - ?, ItStatus = CASE WHEN OpenQty > ? THEN 'Y' ELSE 'C' END, "
            "TargetType = 8101, TargetEntry = ?, TargetIt = ?, TargetRef = ? WHERE DocEntry = ? AND DocIt = ? AND OpenQty >= ?"));
        for (const Take& t : takes) {
            take.BindAll({t.qty, t.qty, t.entry, t.it, t.ref, t.baseEntry, t.baseIt, t.qty});
            if (take.Execute() != 1)
                state.SkipWithError("a quotation line did not change");
            take.Reset();
        }
        platform::sql::Statement flag = c.Prepare(QStringLiteral(
            "UPDATE T0810500 SET UpdOpening = CASE WHEN NOT EXISTS (SELECT 1 FROM T0810520 L WHERE L.DocEntry = ? AND "
            "L.OpenQty > 0) THEN 'C' WHEN NOT EXISTS (SELECT 1 FROM T0810520 L WHERE L.DocEntry = ? AND L.OpenQty <> L.Qty) "
            "THEN 'N' ELSE 'Y' END WHERE DocEntry = ?"));
        for (int q = 0; q < Sources; ++q) {
            const Variant entry(FirstSource + q);
            flag.BindAll({entry, entry, entry});
            flag.Execute();
            flag.Reset();
        }
        platform::sql::Statement start =
            c.Prepare(QStringLiteral("UPDATE T0810120 SET OpenQty = Qty, ItStatus = 'N' WHERE DocEntry = ? AND ItStatus = '0'"));
        start.BindAll({Variant(stored + 1)});
        if (start.Execute() != OrderLines)
            state.SkipWithError("the order's lines did not start");
        c.SetStatementSavepoints(true);
        c.CommitTrans();
    }
    state.SetItemsProcessed(state.iterations() * OrderLines);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    benchmark::RegisterBenchmark("FinderFirstPage", FinderFirstPage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawFinderFirstPage", RawFinderFirstPage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LinePicker", LinePicker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawLinePicker", RawLinePicker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OrderLinePicker", OrderLinePicker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawOrderLinePicker", RawOrderLinePicker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Approve1000", Approve1000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawApprove1000", RawApprove1000)->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"FinderFirstPage", "RawFinderFirstPage"},
                                              {"LinePicker", "RawLinePicker"},
                                              {"OrderLinePicker", "RawOrderLinePicker"},
                                              {"Approve1000", "RawApprove1000"}});
    env.dm.reset();
    shared = nullptr;
    return rc;
}
