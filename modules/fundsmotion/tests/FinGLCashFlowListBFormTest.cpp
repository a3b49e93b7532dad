// The cash-flow query on the in-process server (SQLite and PostgreSQL) over
// the cash-flow ledger of ledger/tests/CashFlowLedgerSeed.h, with a second
// split line on voucher 2001's line 2 (item 102, 100) and a split line
// without currency on the dollar voucher's dollar line: the rows per split line, grouped
// by voucher with each voucher line shown once; a currency taking the
// split lines without their own by their voucher line's; "按分录查询"
// against voucher-wide; the end account's sub-accounts; the periods and
// their errors; the foreign columns. Picture: cashflow-query.png.

#include "modules/fundsmotion/FinGLCashFlowListBForm.h"
#include "modules/fundsmotion/FinGLCashFlowListIfDBFrame.h"

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "ledger/tests/CashFlowLedgerSeed.h"
#include "modules/fundsmotion/tests/CashFlowFormFixture.h"
#include "modules/glqueryframes/GLAccountRangeInputs.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace {

class CashFlowQuery : public CashFlowFormFixture<TFinGLCashFlowListBForm> {
protected:
    void SetUp() override
    {
        Start({2084},
              {QStringLiteral("INSERT INTO T0210111 (DocEntry, DocIt, AcctID, CurrCode, RowID, CollateDocIt, DacvID, "
                              "ExcursusDacvID, ItTotal, ItTotalFC) VALUES (2001, 1, 1001, 'RMB', 2, 2, 102, 0, 100, 100), "
                              "(2007, 1, 100202, '', 2, 1, 102, 0, 7, 1)"),
               // The items' codes on the split lines (the list's order).
               QStringLiteral("UPDATE T0210111 SET DacvCode = CAST(DacvID AS nvarchar(8))")});
    }

    TFinGLCashFlowListBForm& Form() { return Show(1200, 500); }
    TFinGLCashFlowListIfDBFrame& Frame() { return *form->QueryFrame; }

    // 2026-02 to 2026-03 in a currency.
    void Load(const QString& cur = QStringLiteral("ALLCUR"))
    {
        Frame().periods->SetBegin(2026, 2);
        Frame().periods->SetEnd(2026, 3);
        glqueryframes::EditRecord(*Frame().cdsWhere);
        Frame().cdsWhere->FieldByName(QStringLiteral("CurrCode")).SetValue(Variant(cur));
        glqueryframes::PostRecord(*Frame().cdsWhere);
        form->LoadData(true);
    }
    void Range(const char* begin, const char* end)
    {
        glqueryframes::EditRecord(*Frame().cdsWhere);
        Frame().cdsWhere->FieldByName(QStringLiteral("BeginLevelCode")).SetValue(Variant(QLatin1String(begin)));
        Frame().cdsWhere->FieldByName(QStringLiteral("EndLevelCode")).SetValue(Variant(QLatin1String(end)));
        glqueryframes::PostRecord(*Frame().cdsWhere);
    }
    // "doc/line/item:amount" per row, "" parts for emptied fields.
    QStringList Rows()
    {
        QStringList out;
        ClientDataSet& d = *form->cdsData;
        const auto text = [&d](int r, const char* f) {
            const Variant v = d.ValueAt(r, d.FieldByName(QLatin1String(f)).Index());
            return v.IsNull() || v.IsEmpty() ? QString() : v.ToString();
        };
        const auto amount = [&d](int r, const char* f) {
            const Variant v = d.ValueAt(r, d.FieldByName(QLatin1String(f)).Index());
            return v.IsNull() || v.IsEmpty() ? QString() : Decimal::FromVariant(v).ToString();
        };
        for (int r = 0; r < d.RecordCount(); ++r)
            out << QStringLiteral("%1/%2/%3:%4|%5%6|%7")
                       .arg(text(r, "DocEntry"), text(r, "DocIt"), text(r, "DacvCode").isEmpty() ? QString() : text(r, "DacvCode"),
                            amount(r, "DacvItTotal"), amount(r, "ItDebit"), amount(r, "ItCredit"), text(r, "AcctDC"));
        return out;
    }

    periodtest::Messages messages;
};

TEST_P(CashFlowQuery, SplitLinesGroupedByVoucherAndCurrency)
{
    Form();
    Load();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
    // The split lines name their voucher line (CollateDocIt). 2001's two
    // split lines on one line: its amounts once; cancelled 2004 never.
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("2001/2/101:300|300|1"), QStringLiteral("2001/2/102:100||1"),
                                   QStringLiteral("2002/1/201:120|120|2"), QStringLiteral("2003/2/102:300|300|1"),
                                   QStringLiteral("2007/1/102:7|70|2"), QStringLiteral("2007/2/101:70|70|2"),
                                   QStringLiteral("2005/2/301:50|50|1"), QStringLiteral("3001/1/401:80|80|2")}));
    // The voucher's fields on its first row only.
    const int fDate = form->cdsData->FieldByName(QStringLiteral("DocDate")).Index();
    EXPECT_FALSE(form->cdsData->ValueAt(0, fDate).IsNull());
    EXPECT_TRUE(form->cdsData->ValueAt(1, fDate).IsNull());
    // The footer counts each voucher line once and each split line.
    EXPECT_EQ(Decimal::FromVariant(form->Column(QStringLiteral("ItDebit"))->SummaryValue()).ToString(), QStringLiteral("270"));
    EXPECT_EQ(Decimal::FromVariant(form->Column(QStringLiteral("ItCredit"))->SummaryValue()).ToString(), QStringLiteral("720"));
    EXPECT_EQ(Decimal::FromVariant(form->Column(QStringLiteral("DacvItTotal"))->SummaryValue()).ToString(), QStringLiteral("1027"));
    EXPECT_TRUE(form->grab().save(QStringLiteral("cashflow-query.png")));
    // USD: the dollar split line and the one without currency on the dollar line.
    Load(QStringLiteral("USD"));
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("2007/1/102:7|70|1"), QStringLiteral("2007/2/101:70|70|1")}));
    EXPECT_TRUE(form->Column(QStringLiteral("ItDebitFC"))->Visible());
    EXPECT_FALSE(form->Column(QStringLiteral("ItDebit"))->Visible());
    Load();
    EXPECT_FALSE(form->Column(QStringLiteral("ItDebitFC"))->Visible());
    // The periods resolved: the end date is the end period's last day.
    EXPECT_EQ(form->QueryFrame->cdsWhere->FieldByName(QStringLiteral("EndDate")).AsDateTime().Date(), QDate(2026, 3, 31));
    // Posted only: nothing is posted.
    Frame().ckDueTag->setChecked(false);
    EXPECT_TRUE(Rows().isEmpty());
}

// The account range: per line ("按分录查询") the split line's own voucher
// line, else any line of the voucher; the end account's sub-accounts count.
TEST_P(CashFlowQuery, AccountRangesPerLineAndPerVoucher)
{
    Form();
    Load();
    struct Case {
        const char* name;
        const char* begin;
        const char* end;
        bool perLine;
        QStringList vouchers;
    };
    const QList<Case> cases{
        {"cash, voucher-wide", "1.01.", "1.01.", false, {"2001", "2001", "2003", "2005"}},
        {"cash, per line", "1.01.", "1.01.", true, {}},
        {"to the receivables and below, per line", "1.01.", "1.03.", true, {"2001", "2001", "2003", "2007", "2007"}},
        {"to the receivables and below, voucher-wide", "1.01.", "1.03.", false,
         {"2001", "2001", "2002", "2003", "2007", "2007", "2005", "3001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range(c.begin, c.end);
        glqueryframes::EditRecord(*Frame().cdsWhere);
        Frame().cdsWhere->FieldByName(QStringLiteral("ForItemFind")).SetValue(Variant(c.perLine));
        glqueryframes::PostRecord(*Frame().cdsWhere);
        form->LoadData(true);
        QStringList vouchers;
        for (const QString& row : Rows())
            vouchers << row.section(u'/', 0, 0);
        EXPECT_EQ(vouchers, c.vouchers);
    }
    // The range text: literals, quotes doubled.
    Range("1.0'1.", "1.03.");
    EXPECT_EQ(Frame().GetAcctWhere(QStringLiteral("TA.LevelCode")),
              QStringLiteral("(TA.LevelCode >= '1.0''1.' AND (TA.LevelCode <= '1.03.' OR TA.LevelCode LIKE '1.03.%')) "));
}

TEST_P(CashFlowQuery, PeriodErrorsStopTheLoad)
{
    Form();
    Frame().periods->SetBegin(1999, 1);
    Frame().periods->SetEnd(2026, 3);
    form->LoadData(true);
    EXPECT_TRUE(messages.texts.join(u'\n').contains(QStringLiteral("输入开始会计期间无效。"))) << messages.texts.join(u'\n').toStdString();
    Frame().periods->SetBegin(2026, 2);
    Frame().periods->SetEnd(2031, 1);
    form->LoadData(true);
    EXPECT_TRUE(messages.texts.join(u'\n').contains(QStringLiteral("输入结束会计期间无效。")));
}

INSTANTIATE_TEST_SUITE_P(Backends, CashFlowQuery, ::testing::Values(tallytest::Backend::SQLite, tallytest::Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
