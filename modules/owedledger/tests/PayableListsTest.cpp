// The payable lists opened by module code through the payables plug-in on
// the in-process server, both backends: the supplier balance table (the
// balances summed from documents, the fixed condition, filters, a search
// with a quote, the row limit, the open items dialog), the settlement
// records (amounts with their direction, the running balance ending on
// the supplier's balance) and the advance payment requests (the states,
// a withdrawal stored in the request table only, a request changed
// meanwhile, the server refusing any other change).

#include "modules/owedledger/FinPayableLists.h"
#include "documents/tests/PartnerListSteps.h"

#include "controls/forms/QXFrameSettings.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/SupBalanceLForm.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

using platform::Variant;
using tallytest::PluginFixture;
using namespace partnerlisttest;

namespace {

const partnerlisttest::AdvanceSide advances{"T0220440", "T0330100", "QX_FINListPaypre", 2204};

class PayableLists : public partnerlisttest::PartnerLists {
protected:
    PayableLists()
        : PartnerLists({{QStringLiteral("FPBL"), QStringLiteral("owedledger.dll"), QStringLiteral("TFinPayableBForm")},
                        {QStringLiteral("FPSL"), QStringLiteral("owedledger.dll"), QStringLiteral("TFinPayBalanceBForm")},
                        {QStringLiteral("FPGL"), QStringLiteral("owedledger.dll"), QStringLiteral("TFinPaypreBForm")}},
                       {2281, 2282, 3302, 2202})
    {
    }
    void Seed() override
    {
        // Stored balances that no path reads: S003 has nothing open.
        Execute("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, LinkMan, Telephone, LastPurDate, SuppBalance, "
                "DlvBalance) VALUES "
                "(1, 'S001', '华北钢材', '张三', '010-1', '2026-03-01', 999, 999), "
                "(2, 'S002', 'O''Hara 五金', '李四', '025-1', '2026-02-01', NULL, NULL), "
                "(3, 'S003', '无余额供应商', NULL, NULL, '2026-04-01', 888, 888)");
        Execute("INSERT INTO T0103011 (SuppGroupID, SuppGroupName) VALUES (4, '钢材供应商')");
        Execute("UPDATE T0103010 SET SuppGroupID = 4 WHERE SupplierID = 1");
        // S001: invoice 1 of 1,000 (400 open), a prepayment of 150 and an
        // order's advance request (Direction 0); S002: a receipt of 300 not
        // invoiced.
        Execute("INSERT INTO T0228200 (TrnsID, ObjType, ObjCode, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, "
                "DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID) VALUES "
                "(1, 3303, '3303', 3303, 1, 0, 'PI1', 'AC', '2026-03-01', 'RMB', 1, 1000, 1000, 400, 400, 1, 1), "
                "(2, 2202, '2202', 2202, 1, 1, 'FK1', 'AC', '2026-03-02', 'RMB', 1, 150, 150, 150, 150, -1, 1), "
                "(3, 3301, '3301', 3301, 1, 0, 'PO1', 'AC', '2026-03-03', 'RMB', 1, 300, 300, 300, 300, 0, 1), "
                "(4, 3303, '3303', 3303, 2, 0, 'PI9', 'CG', '2026-03-04', 'RMB', 1, 70, 70, 70, 70, 1, 1)");
        Execute("INSERT INTO T0330200 (DocEntry, DocNum, SupplierID, DocStatus, DocTotal, OpenDlvBalance) "
                "VALUES (1, 'PR1', 2, 'AC', 300, 300)");
        // Requests: order 1 asks 300 (nothing paid), order 2 is closed,
        // order 3 asks 100 of which 100 went.
        Execute("INSERT INTO T0330100 (DocEntry, DocNum, DocDate, SupplierID, SuppCode, DocSuppName, DocStatus, DocTotal, "
                "DocTotalFC, Advance, AdvanceFC, AdvanRat, DocRate) VALUES "
                "(1, 'PO1', '2026-03-05', 1, 'S001', '华北钢材', 'AC', 900, 900, 300, 300, 33, 1), "
                "(2, 'PO2', '2026-03-04', 1, 'S001', '华北钢材', 'CL', 500, 500, 50, 50, 10, 1), "
                "(3, 'PO3', '2026-03-03', 2, 'S002', 'O''Hara 五金', 'AC', 400, 400, 100, 100, 25, 1)");
        Execute("INSERT INTO T0220200 (DocEntry, DocNum, SupplierID, DocStatus, SettleTag) VALUES (7, 'FK7', 2, 'AC', 1)");
        Execute("INSERT INTO T0220220 (DocEntry, DocIt, ItCase, BaseType, BaseEntry, ItTotal, ItDocTotalFC) "
                "VALUES (7, 1, 12, 3301, 3, 100, 100)");
    }
};

// The balances are the sums of documents (S001 400 − 150, S002's receipt
// 300 not invoiced); S003, whose stored columns are not 0, never shows;
// filters, a search with a quote, the row limit, the open items dialog.
TEST_P(PayableLists, SupplierBalanceTable)
{
    TFinPartnerListForm& list = Open("FPBL");
    EXPECT_EQ(list.windowTitle(), QStringLiteral("供应商余额表"));
    EXPECT_EQ(Column(*list.cdsData, "SuppCode"), (QStringList{"S001", "S002"}));
    EXPECT_EQ(Column(*list.cdsData, "SuppBalance"), (QStringList{"250", "0"}));
    EXPECT_EQ(Column(*list.cdsData, "DlvBalance"), (QStringList{"0", "300"}));
    // The group by its name; the footer sums of the two balances.
    platform::ui::GridColumn* group = list.gdbData->FindColumn(QStringLiteral("gdbDataSuppGroupID"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->DisplayTextOf(Variant(4)), QStringLiteral("钢材供应商"));
    EXPECT_TRUE(list.gdbData->ShowFooter());
    EXPECT_EQ(list.gdbData->FindColumn(QStringLiteral("gdbDataSuppBalance"))->SummaryText(), QStringLiteral("250"));
    EXPECT_EQ(list.gdbData->FindColumn(QStringLiteral("gdbDataDlvBalance"))->SummaryText(), QStringLiteral("300"));
    list.grab().save(QDir::current().filePath(QStringLiteral("FinPayableBForm.png")));
    list.ButtonNamed("sbDlvBalance")->click();
    EXPECT_EQ(Column(*list.cdsData, "SuppCode"), QStringList{"S002"});
    list.ButtonNamed("sbSuppBalance")->click();
    EXPECT_EQ(Column(*list.cdsData, "SuppCode"), QStringList{"S001"});
    list.Search(QStringLiteral("O'Hara"));
    EXPECT_EQ(list.WhereText, QStringLiteral("SuppCode = 'O''Hara' OR SuppName Like '%O''Hara%' OR Telephone Like "
                                             "'O''Hara%' OR LinkMan = 'O''Hara'"));
    EXPECT_EQ(Column(*list.cdsData, "SuppCode"), QStringList{"S002"});
    list.Search(QStringLiteral("S003"));
    EXPECT_TRUE(Column(*list.cdsData, "SuppCode").isEmpty());
    list.ButtonNamed("sbAll")->click();
    ExpectRowLimits(list);
    list.SetRowLimit(0);

    ExpectOneOpenItemsDialog(list, &TSupBalanceLForm::Supplier, &TSupBalanceLForm::lbSuppName, "华北钢材");
}

// What is invoiced but not received and what is ordered but not received
// are the open parts of the lines' totals (ItTotal x open quantity / Qty),
// whatever the price says; a draft document counts nothing.
TEST_P(PayableLists, OpenPurchaseBalancesFromLineTotals)
{
    Execute("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (4, 'S004', '在途供应商')");
    Execute("INSERT INTO T0330300 (DocEntry, DocNum, SupplierID, DocStatus) VALUES (1, 'PI1', 4, 'AC'), (2, 'PI2', 4, 'CG')");
    Execute("INSERT INTO T0330320 (DocEntry, DocIt, Qty, OpenQty, OpenWH, Price, ExchRate, ItTotal) VALUES "
            "(1, 1, 3, 3, 1, 33.33, 1, 100), (1, 2, 0, 0, 0, 5, 1, 0), (2, 1, 1, 1, 1, 70, 1, 70)");
    Execute("INSERT INTO T0330100 (DocEntry, DocNum, SupplierID, DocStatus, DocRate) VALUES (9, 'PO9', 4, 'AC', 6.5)");
    Execute("INSERT INTO T0330120 (DocEntry, DocIt, Qty, OpenQty, Price, ExchRate, ItTotal, ItTotalFC) VALUES "
            "(9, 1, 4, 1, 10, 6.5, 270, 40)");
    TFinPartnerListForm& list = Open("FPBL");
    platform::ClientDataSet ds;
    ds.SetRemoteServer(list.cdsData->RemoteServer());
    ds.SetProviderName(QStringLiteral("QX_DMSupplier"));
    ds.SetCommandText(QStringLiteral("WHERE SupplierID = 4"));
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(platform::Decimal::FromVariant(ds.FieldByName(QStringLiteral("InvoDlvBalance")).Value()).Round(6),
              platform::Decimal::FromUnits(33333333, 6));
    EXPECT_EQ(platform::Decimal::FromVariant(ds.FieldByName(QStringLiteral("OrdBalance")).Value()),
              platform::Decimal::FromUnits(675, 1));
}

// Direction −1 shows "- " before the amounts, 0 parentheses, 1 the amount
// alone; the running balance follows TrnsID and its last value is the
// supplier's balance of the balance table (250); a draft item moves
// nothing; the open-records filter.
TEST_P(PayableLists, SettlementRecordsWithTheRunningBalance)
{
    QXDllExport::SysValues.CurFormat = QStringLiteral(",0.00");
    TFinPartnerListForm& list = Open("FPSL");
    list.Search(QStringLiteral("S001"));
    EXPECT_EQ(Column(*list.cdsData, "RefNum"), (QStringList{"PI9", "PO1", "FK1", "PI1"}));
    EXPECT_EQ(Column(*list.cdsData, "DocTotal", true), (QStringList{"70.00", "(300.00)", "- 150.00", "1,000.00"}));
    EXPECT_EQ(Column(*list.cdsData, "TrnsSuppBalance", true), (QStringList{"250.00", "250.00", "250.00", "400.00"}));
    EXPECT_EQ(list.gdbData->FindColumn(QStringLiteral("gdbDataDocTotal"))->SummaryText(), QStringLiteral("1,520"));
    EXPECT_EQ(list.gdbData->FindColumn(QStringLiteral("gdbDataDocTotalFC"))->SummaryText(), QStringLiteral("1,520"));
    list.grab().save(QDir::current().filePath(QStringLiteral("FinPayBalanceBForm.png")));
    list.ButtonNamed("sbSuppBalance")->click();
    EXPECT_EQ(list.WhereText, QStringLiteral("DocBalance <> 0"));
    EXPECT_EQ(list.cdsData->RecordCount(), 4);
}

// A search names the suppliers whose records it matches before its text,
// so the running balance reads their items alone and still counts every
// item before a row: the payment FK1 found by its number shows 250; a text
// no record matches names none.
TEST_P(PayableLists, SearchNamesTheMatchingSuppliers)
{
    TFinPartnerListForm& list = Open("FPSL");
    list.Search(QStringLiteral("FK1"));
    EXPECT_EQ(list.WhereText, QStringLiteral("SupplierID IN (1) AND (SuppCode = 'FK1' OR RefNum = 'FK1' OR SuppName Like '%FK1%')"));
    EXPECT_EQ(Column(*list.cdsData, "RefNum"), QStringList{"FK1"});
    EXPECT_EQ(Column(*list.cdsData, "TrnsSuppBalance"), QStringList{"250"});
    list.Search(QStringLiteral("O'Hara"));
    EXPECT_EQ(list.WhereText, QStringLiteral("1 = 0"));
    EXPECT_EQ(list.cdsData->RecordCount(), 0);
    Execute("INSERT INTO T0228200 (TrnsID, ObjType, ObjCode, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, "
            "DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID) VALUES "
            "(6, 3303, '3303', 3303, 6, 0, 'PI6', 'AC', '2026-03-09', 'RMB', 1, 10, 10, 10, 10, 1, 2)");
    list.Search(QStringLiteral("O'Hara"));
    EXPECT_EQ(list.WhereText, QStringLiteral("SupplierID IN (2) AND (SuppCode = 'O''Hara' OR RefNum = 'O''Hara' OR "
                                             "SuppName Like '%O''Hara%')"));
    EXPECT_EQ(Column(*list.cdsData, "RefNum"), QStringList{"PI6"});
}

// "查阅凭证" opens the row's document in mode "O" by its DocEntry, and
// coming back from it does not reload the list once (the next show
// does, with automatic refresh on).
TEST_P(PayableLists, OpeningADocumentSkipsOneReload)
{
    const bool autoRefresh = QXFrame::CGridDataAutoRefresh;
    QXFrame::CGridDataAutoRefresh = true;
    struct Restore {
        bool on;
        ~Restore() { QXFrame::CGridDataAutoRefresh = on; }
    } restore{autoRefresh};
    QString opened;
    env->frame.openModule = [&opened](const QString& code, int, const QString& kind, const QString& name,
                                      const Variant& value) {
        opened = QStringLiteral("%1 %2 %3=%4").arg(code, kind, name, value.ToString());
        return 0;
    };
    TFinPartnerListForm& list = Open("FPSL");
    list.Search(QStringLiteral("S001"));
    ASSERT_EQ(list.cdsData->RecordCount(), 4);
    ASSERT_TRUE(list.cdsData->Locate(QStringLiteral("RefNum"), Variant(QStringLiteral("FK1"))));
    Execute("INSERT INTO T0228200 (TrnsID, ObjType, ObjCode, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, "
            "DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID) VALUES "
            "(5, 3303, '3303', 3303, 5, 0, 'PI5', 'AC', '2026-03-09', 'RMB', 1, 10, 10, 10, 10, 1, 1)");
    list.ButtonNamed("btnShow")->click();
    EXPECT_EQ(opened, QXDllExport::ObjTypeToModuleCode(2202) + QStringLiteral(" O DocEntry=1"));
    bool canShow = true;
    list.ShowModule(canShow);
    EXPECT_EQ(list.cdsData->RecordCount(), 4);
    list.ShowModule(canShow);
    EXPECT_EQ(list.cdsData->RecordCount(), 5);
}

// The states and the withdraw button; a declined question changes
// nothing; a withdrawal stores "A" in the request table alone; a request
// withdrawn meanwhile is refused with the fixed text and the row keeps
// its state.
TEST_P(PayableLists, AdvanceRequestsWithdrawal)
{
    env->GrantRight(2204);
    TFinPartnerListForm& list = Open("FPGL");
    ExpectStatesAndTheWithdrawButton(list, {"PO1", "PO2", "PO3"});
    list.ButtonNamed("sbSuppBalance")->click();
    EXPECT_EQ(Column(*list.cdsData, "DocNum"), QStringList{"PO1"});
    list.ButtonNamed("sbAll")->click();
    list.Search(QStringLiteral("PO3"));
    EXPECT_EQ(Column(*list.cdsData, "DocNum"), QStringList{"PO3"});

    ExpectDeclinedThenWithdrawn(list, advances);
    list.ButtonNamed("sbAll")->click();
    list.grab().save(QDir::current().filePath(QStringLiteral("FinPaypreBForm.png")));
    ExpectChangedMeanwhileRefused(list, advances, "PO1");
}

// "撤销" follows the user's level on 2204: full and draft users may
// withdraw, a read-only user may not (the click does nothing either).
TEST_P(PayableLists, WithdrawalNeedsAWritingLevel)
{
    auto& db = env->server.Set(QStringLiteral("demo"));
    for (const auto& [rightValue, enabled] : {std::pair{1, true}, std::pair{3, true}, std::pair{2, false}}) {
        db.Execute(QStringLiteral("DELETE FROM T0010021 WHERE ObjType = 2204"));
        env->GrantRight(2204, rightValue);
        TFinPartnerListForm& list = Open("FPGL");
        list.Ask = [](const QString&) { return 1; };
        list.cdsData->First();
        EXPECT_EQ(list.ButtonNamed("sbCancel")->isEnabled(), enabled) << rightValue;
        if (!enabled) {
            list.Withdraw();
            EXPECT_EQ(list.cdsData->FieldByName(QStringLiteral("ItStatus")).AsString(), QStringLiteral("N"));
            EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0220440")).ToInt(), 0);
        }
    }
}

// The server's side: a read-only user's delta, one that changes another
// column, one that sets another status and an insert are refused with
// nothing stored.
TEST_P(PayableLists, AdvanceRequestDeltasTheServerRefuses)
{
    ExpectServerRefusals(Open("FPGL"), advances, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, PayableLists, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
