/*
 * Builds matching test data and layout for a grouped ledger print. LedgerBatch fills an in-memory
 * data set whose rows already stand in group order, and LedgerDefinition describes the bands that
 * print it. The two are tied together by field names alone: the definition's expressions quote the
 * names LedgerBatch declares, so a renamed column has to change in both. Neither function keeps
 * any state, and each call returns a fresh object that the caller owns.
 */
#pragma once
// The shape of a detailed ledger's batch print as bench_ledgerprint hands
// it over: 193 050 rows in 300 groups on PrintGroup with the ledger's
// columns, and a definition with a group header and footer (sums) per
// account. Shared by the report engine's and the print forms' benchmarks.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"

#include <QDate>

#include <memory>

namespace tallybench {

using namespace platform::report;
using platform::ClientDataSet;
using platform::FieldType;

inline std::unique_ptr<platform::ClientDataSet> LedgerBatch()
{
    // 193 050 rows in 300 accounts, as the detailed ledger's batch print collects them.
    auto ds = std::make_unique<ClientDataSet>();
    for (const char* f : {"PrintGroup", "DocEntry"})
        ds->GetFieldDefs().Add(QString::fromLatin1(f), FieldType::Integer);
    ds->GetFieldDefs().Add(QStringLiteral("PrintAcctCode"), FieldType::String, 20);
    ds->GetFieldDefs().Add(QStringLiteral("PrintAcctName"), FieldType::String, 80);
    ds->GetFieldDefs().Add(QStringLiteral("VoucherDate"), FieldType::Date);
    ds->GetFieldDefs().Add(QStringLiteral("VoucherNo"), FieldType::String, 20);
    ds->GetFieldDefs().Add(QStringLiteral("Explanation"), FieldType::String, 80);
    for (const char* f : {"Debit", "Credit", "Balance"})
        ds->GetFieldDefs().Add(QString::fromLatin1(f), FieldType::Currency);
    ds->GetFieldDefs().Add(QStringLiteral("DC"), FieldType::String, 2);
    ds->CreateDataSet();
    const int total = 193050, groups = 300;
    const platform::DateTime start = platform::DateTime::FromDate(QDate(2026, 1, 1));
    for (int r = 0; r < total; ++r) {
        // Integer scaling spreads the rows evenly and keeps each group contiguous. A group
        // averages 643.5 rows, so sizes alternate: rows 0 to 643 give group 1, rows 644 to 1286
        // give group 2. The largest product, 193049 * 300, still fits an int.
        const int g = r * groups / total + 1;
        ds->Append();
        // The indexes follow the order of the field definitions above, so a column inserted there
        // shifts the numbers here.
        ds->Fields(0).SetAsInteger(g);
        ds->Fields(1).SetAsInteger(g);
        ds->Fields(2).SetAsString(QStringLiteral("%1").arg(100101 + g));
        ds->Fields(3).SetAsString(QStringLiteral("银行存款-工商银行%1").arg(g));
        ds->Fields(4).SetAsDateTime(platform::DateTime::FromMSecs(start.MSecs() + (r % 365) * platform::DateTime::MSecsPerDay));
        ds->Fields(5).SetAsString(QStringLiteral("记-%1").arg(r % 10000, 4, 10, QLatin1Char('0')));
        ds->Fields(6).SetAsString(QStringLiteral("收到货款"));
        // Two rows in three carry a debit, the third a credit: row 4 has debit 5.00 and credit 0,
        // row 3 has debit 0 and credit 2.25.
        ds->Fields(7).SetAsFloat(r % 3 ? (r % 997) * 1.25 : 0);
        ds->Fields(8).SetAsFloat(r % 3 ? 0 : (r % 991) * 0.75);
        ds->Fields(9).SetAsFloat(r * 0.5);
        ds->Fields(10).SetAsString(QStringLiteral("借"));
        ds->Post();
    }
    ds->First();
    return ds;
}

inline platform::report::ReportDefinition LedgerDefinition()
{
    ReportDefinition d;
    // Makes one framed cell from its left edge and width; right also selects the amount format.
    const auto text = [](int x, int w, const QString& t, bool right = false) {
        ReportObject o;
        o.x = x;
        o.w = w;
        o.h = 42;
        o.text = t;
        o.frame = FrameAll;
        if (right) {
            o.hAlign = 2;
            o.displayFormat = QStringLiteral("#,##0.00");
        }
        return o;
    };
    Band page;
    page.type = BandType::PageHeader;
    page.height = 80;
    page.objects << text(0, 1900, QStringLiteral("明细分类账 第[Page#]页"));
    Band group;
    group.type = BandType::GroupHeader;
    group.height = 60;
    // LedgerBatch writes PrintGroup in rising order, so every account forms one unbroken run of
    // rows.
    group.condition = QStringLiteral("<frxDBData.\"PrintGroup\">");
    group.startNewPage = true;
    group.objects << text(0, 1900, QStringLiteral("科目：[<frxDBData.\"PrintAcctCode\">] [<frxDBData.\"PrintAcctName\">]"));
    Band data;
    data.type = BandType::MasterData;
    data.dataSet = QStringLiteral("frxDBData");
    data.height = 42;
    // The cells adjoin from 0 to 1900, the width of the two headers. IIF turns a zero debit or
    // credit into empty text.
    data.objects << text(0, 200, QStringLiteral("[<frxDBData.\"VoucherDate\">]")) << text(200, 200, QStringLiteral("[<frxDBData.\"VoucherNo\">]"))
                 << text(400, 600, QStringLiteral("[<frxDBData.\"Explanation\">]"))
                 << text(1000, 250, QStringLiteral("[IIF(<frxDBData.\"Debit\">=0,'',<frxDBData.\"Debit\">)]"), true)
                 << text(1250, 250, QStringLiteral("[IIF(<frxDBData.\"Credit\">=0,'',<frxDBData.\"Credit\">)]"), true)
                 << text(1500, 100, QStringLiteral("[<frxDBData.\"DC\">]"))
                 << text(1600, 300, QStringLiteral("[<frxDBData.\"Balance\">]"), true);
    Band footer;
    footer.type = BandType::GroupFooter;
    footer.height = 42;
    // The label spans the first three columns, so that the sums stand exactly under debit and
    // credit.
    footer.objects << text(0, 1000, QStringLiteral("本科目合计"))
                   << text(1000, 250, QStringLiteral("[SUM(<frxDBData.\"Debit\">)]"), true)
                   << text(1250, 250, QStringLiteral("[SUM(<frxDBData.\"Credit\">)]"), true);
    d.bands << page << group << data << footer;
    return d;
}

} // namespace tallybench
