// The receivable lists opened by their module codes (FRBL, FRSL, FRGL) from
// the receivables plug-in on a logged-in shell, offscreen, both backends:
// the customer balance table's fixed condition, filters, search and row
// limit and its open items dialog; the settlement records' direction
// display; the advance notices' withdraw button, withdrawal, declined
// question, a concurrent change and the server's refusals (read-only
// level, a crafted delta).

#include "modules/duesledger/FinReceivableLists.h"
#include "documents/tests/PartnerListSteps.h"

#include "framework/QXDllExport.h"
#include "framework/common/masterdata/CusBalanceLForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

using platform::Variant;
using tallytest::PluginFixture;
using namespace partnerlisttest;

namespace {

const partnerlisttest::AdvanceSide advances{"T0230440", "T0810100", "QX_FINListGathpre", 2304};

class ReceivableLists : public partnerlisttest::PartnerLists {
protected:
    ReceivableLists()
        : PartnerLists({{QStringLiteral("FRBL"), QStringLiteral("duesledger.dll"), QStringLiteral("TFinReceivableBForm")},
                        {QStringLiteral("FRSL"), QStringLiteral("duesledger.dll"), QStringLiteral("TFinRecBalanceBForm")},
                        {QStringLiteral("FRGL"), QStringLiteral("duesledger.dll"), QStringLiteral("TFinGathpreBForm")}},
                       {2381, 2382, 8102, 2302})
    {
    }
    void Seed() override
    {
        Execute("INSERT INTO T0108010 (CustomerID, CustCode, CustName, LinkMan, Telephone, LastSalDate, CustBalance) VALUES "
                "(1, 'C001', '华东商贸', '张三', '021-1', '2026-03-01', 999), "
                "(2, 'C002', 'O''Neil 贸易', '李四', '025-1', '2026-02-01', NULL), "
                "(3, 'C003', '无余额客户', NULL, NULL, '2026-04-01', 888)");
        Execute("INSERT INTO T0108011 (CustGroupID, CustGroupName) VALUES (6, '华东客户')");
        // C001 owes an invoice of 1 000 (600 received); C002 has a delivery of
        // 300 not invoiced; C003 has nothing open.
        Execute("INSERT INTO T0810300 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocTotal, DocBalance, DocBalanceFC) "
                "VALUES (1, 'SI1', '2026-03-01', 1, 'AC', 1000, 400, 400)");
        Execute("INSERT INTO T0230200 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocTotal, SettleTag) "
                "VALUES (1, 'RC1', '2026-03-02', 1, 'AC', 600, 1)");
        Execute("INSERT INTO T0810200 (DocEntry, DocNum, CustomerID, DocStatus, DocTotal, OpenDlvBalance) "
                "VALUES (1, 'SD1', 2, 'AC', 300, 300)");
        Execute("INSERT INTO T0810220 (DocEntry, DocIt, Qty, OpenQty, ItTotal) VALUES (1, 1, 3, 3, 300)");
        // Advance notices: order 1 asks 300 (nothing received), order 2 is
        // closed, order 3 asks 100 of which 100 came.
        Execute("INSERT INTO T0810100 (DocEntry, DocNum, DocDate, CustomerID, CustCode, DocCustName, DocStatus, DocTotal, "
                "DocTotalFC, Advance, AdvanceFC, AdvanRat, DocRate) VALUES "
                "(1, 'SO1', '2026-03-05', 1, 'C001', '华东商贸', 'AC', 900, 900, 300, 300, 33, 1), "
                "(2, 'SO2', '2026-03-04', 1, 'C001', '华东商贸', 'CL', 500, 500, 50, 50, 10, 1), "
                "(3, 'SO3', '2026-03-03', 2, 'C002', 'O''Neil 贸易', 'AC', 400, 400, 100, 100, 25, 1)");
        Execute("INSERT INTO T0230220 (DocEntry, DocIt, ItCase, BaseType, BaseEntry, ItTotal, ItDocTotalFC) "
                "VALUES (1, 1, 12, 8101, 3, 100, 100)");
    }
};

// The fixed condition keeps C003 (stored balances are not read) out under
// every filter and search; a search replaces the button filter and its
// clearing leaves no filter; the row limit's display and reload; the open
// items dialog made once, with the row's customer.
TEST_P(ReceivableLists, CustomerBalanceTable)
{
    TFinReceivableListForm& list = Open("FRBL");
    EXPECT_EQ(list.windowTitle(), QStringLiteral("客户余额表"));
    EXPECT_EQ(Column(*list.cdsData, "CustCode"), (QStringList{"C001", "C002"}));
    EXPECT_EQ(Column(*list.cdsData, "CustBalance"), (QStringList{"400", "0"}));
    // The group by its name; the sums are defined, the footer row is off.
    EXPECT_EQ(list.gdbData->FindColumn(QStringLiteral("gdbDataCustGroupID"))->DisplayTextOf(Variant(6)),
              QStringLiteral("华东客户"));
    EXPECT_FALSE(list.gdbData->ShowFooter());
    EXPECT_EQ(list.gdbData->FindColumn(QStringLiteral("gdbDataDlvBalance"))->SummaryText(), QStringLiteral("300"));
    list.ButtonNamed("sbDlvBalance")->click();
    EXPECT_EQ(Column(*list.cdsData, "CustCode"), QStringList{"C002"});
    list.Search(QStringLiteral("C001"));
    EXPECT_EQ(list.WhereText, QStringLiteral("CustCode = 'C001' OR CustName Like '%C001%' OR Telephone Like 'C001%' "
                                             "OR LinkMan = 'C001'"));
    EXPECT_EQ(Column(*list.cdsData, "CustCode"), QStringList{"C001"});
    list.Search(QStringLiteral("O'Neil"));
    EXPECT_EQ(Column(*list.cdsData, "CustCode"), QStringList{"C002"});
    list.Search(QStringLiteral("C003"));
    EXPECT_TRUE(Column(*list.cdsData, "CustCode").isEmpty());
    list.Search(QString());
    EXPECT_TRUE(list.WhereText.isEmpty());
    EXPECT_EQ(Column(*list.cdsData, "CustCode"), (QStringList{"C001", "C002"}));
    list.ButtonNamed("sbSuppBalance")->click();
    EXPECT_EQ(Column(*list.cdsData, "CustCode"), QStringList{"C001"});
    list.ButtonNamed("sbAll")->click();

    ExpectRowLimits(list);
    list.SetRowLimit(150);
    EXPECT_TRUE(list.cdsData->CommandText().startsWith(QStringLiteral("TOP 150 "))) << list.cdsData->CommandText().toStdString();

    ExpectOneOpenItemsDialog(list, &TCusBalanceLForm::CustomerID, &TCusBalanceLForm::lbCustName, "华东商贸");
}

// The amounts with their direction: a receipt ("-") after "- ", an
// order's advance (" ") in parentheses, an invoice ("D") alone; the
// running balance beside them.
TEST_P(ReceivableLists, SettlementRecordsShowTheDirection)
{
    QXDllExport::SysValues.CurFormat = QStringLiteral(",0.00");
    TFinReceivableListForm& list = Open("FRSL");
    list.Search(QStringLiteral("C001"));
    // Newest first (CustCode, DocDate DESC, TrnsID DESC).
    EXPECT_EQ(Column(*list.cdsData, "RefNum"), (QStringList{"SO1", "SO2", "RC1", "SI1"}));
    EXPECT_EQ(Column(*list.cdsData, "DocTotal", true),
              (QStringList{"(300.00)", "(50.00)", "- 600.00", "1,000.00"}));
    EXPECT_EQ(Column(*list.cdsData, "TrnsCustBalance", true),
              (QStringList{"400.00", "400.00", "400.00", "1,000.00"}));
    list.ButtonNamed("sbSuppBalance")->click();
    EXPECT_EQ(list.WhereText, QStringLiteral("DocBalance > 0"));
    EXPECT_FALSE(Column(*list.cdsData, "RefNum").contains(QStringLiteral("RC1")));
}

// The withdraw button follows the row; a declined question changes
// nothing; a withdrawal stores "A" through the list's provider alone;
// a notice changed meanwhile and a read-only user are refused with the
// fixed text, the row showing its old status.
TEST_P(ReceivableLists, AdvanceNoticesWithdrawal)
{
    env->GrantRight(2304);
    TFinReceivableListForm& list = Open("FRGL");
    ExpectStatesAndTheWithdrawButton(list, {"SO1", "SO2", "SO3"});
    list.ButtonNamed("sbAll")->click();
    EXPECT_EQ(Column(*list.cdsData, "DocNum"), QStringList{"SO1"});
    list.ButtonNamed("sbSuppBalance")->click();
    EXPECT_EQ(Column(*list.cdsData, "DocNum"), (QStringList{"SO1", "SO2"}));
    list.ButtonNamed("sbSuppBalance")->click();
    list.Search(QString());
    list.Search(QStringLiteral("SO3"));
    EXPECT_EQ(Column(*list.cdsData, "DocNum"), QStringList{"SO3"});

    ExpectDeclinedThenWithdrawn(list, advances);
    ExpectChangedMeanwhileRefused(list, advances, "SO1");
}

// The server's side of the withdrawal: a read-only user's delta, a delta
// that changes another column and one that sets another status are
// refused, nothing stored; a draft-level user may withdraw.
TEST_P(ReceivableLists, AdvanceNoticeDeltasTheServerRefuses)
{
    ExpectServerRefusals(Open("FRGL"), advances, 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReceivableLists, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
