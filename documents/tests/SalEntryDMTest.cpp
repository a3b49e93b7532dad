// The sales document module on a logged-in shell of the in-process
// server, over the test document's tables (object types 8101 and 8102 and
// the others of the journal memo): new-header defaults, the customer fill
// with its contacts and addresses, the item picker's lines, the sales
// checks in their order, the fee spread, and the posting hand-off inside
// the approving save, on both backends.

#include "client/DocPosting.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/tests/TestSales.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelTradePartForm.h"
#include "platform/core/Errors.h"
#include "testing/ModalSteps.h"

#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using salestest::TTestSalDM;

class SalEntry : public salestest::SalesFixture {
protected:
    void TearDown() override
    {
        DocPosting::RegisterFactory({});
        SalesFixture::TearDown();
    }
    // The current line's quantity and price through their handlers, so the
    // line is recomputed and the header totals follow.
    static void Price(TTestSalDM& dm, int row, const char* qty, const char* price)
    {
        dm.cdsItem.SetRecNo(row);
        QString text;
        bool error = false;
        Variant q{QString::fromLatin1(qty)};
        dm.QtyChanged(q, text, error);
        Variant p{QString::fromLatin1(price)};
        dm.PriceChanged(p, text, error);
        ASSERT_FALSE(error) << text.toStdString();
    }
    // Adds the item as a line at the first blank row, as the grid would.
    static void AddLine(TTestSalDM& dm, int partID)
    {
        dm.cdsItem.SetRecNo(dm.LineCount() + 1);
        dm.AddItemLine(partID);
    }
};

// A new header takes the first sales office and list 1; a typed customer
// code fills the header from the customer: its terms, office and lists
// (none on the customer gives 1), the memo, the first contact when the
// customer names none (phone with its extension), the default ship-to and
// pay-to addresses. A picked customer with a contact of its own and no
// address; one buying in another currency brings its rate; an unknown code
// is refused; an empty one clears the customer with its contact.
TEST_P(SalEntry, NewHeaderAndCustomerFill)
{
    TTestSalDM dm(8102);
    dm.NewDocument();
    EXPECT_EQ(dm.Header("SOCode"), QStringLiteral("S1"));
    EXPECT_EQ(dm.Header("PLCode") + dm.Header("DiscCode"), QStringLiteral("11"));
    EXPECT_FALSE(dm.cdsEntry.FieldByName(QStringLiteral("TempCust")).AsBoolean());

    QString text;
    bool error = false;
    Variant typed(QStringLiteral("C01"));
    dm.CustCodeEntered(typed, text, error);
    ASSERT_FALSE(error) << text.toStdString();
    EXPECT_EQ(typed.ToString(), QStringLiteral("C01"));
    for (auto [field, value] : {std::pair{"CustomerID", "9"}, {"DocCustName", "华东贸易"}, {"JrnlMemo", "发货 - 华东贸易"},
                                {"SOCode", "S2"}, {"PayTerm", "30"}, {"PLCode", "1"}, {"DiscCode", "1"},
                                {"LinkManID", "1"}, {"LinkMan", "王经理"}, {"LinkPhone", "021-6000-8"}, {"ShipToID", "2"},
                                {"ShipTo", "上海市延安路2号"}, {"PayToID", "1"}, {"PayTo", "上海市长宁路1号"}}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(dm.Header(field), QString::fromUtf8(value));
    }
    EXPECT_EQ(dm.cdsLinkMan.RecordCount(), 2);
    dm.ApplyContact(2);   // no extension: the phone alone
    EXPECT_EQ(dm.Header("LinkMan") + u'|' + dm.Header("LinkPhone"), QStringLiteral("李会计|021-7000"));
    dm.ApplyShipToAddress(3);
    EXPECT_EQ(dm.Header("ShipTo"), QStringLiteral("上海市中山路3号"));

    dm.SelectCustomerByID(10);
    for (auto [field, value] : {std::pair{"CustCode", "C02"}, {"PLCode", "4"}, {"DiscCode", "2"}, {"LinkManID", "3"},
                                {"LinkPhone", "020-1000"}, {"ShipToID", ""}, {"PayTo", ""}}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(dm.Header(field), QString::fromUtf8(value));
    }

    dm.SelectCustomerByID(11);   // the customer's currency with its rate
    EXPECT_EQ(dm.Header("DocCur") + u'|' + dm.Header("DocRate") + u'|' + dm.Header("FormatStr"), QStringLiteral("USD|3|,0.00"));
    EXPECT_EQ(dm.Header("LinkManID") + dm.Header("LinkMan"), QString());   // none of its own

    typed = Variant(QStringLiteral("Z'9"));
    dm.CustCodeEntered(typed, text, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, QStringLiteral("输入客户代码错误。"));
    EXPECT_EQ(dm.Header("CustCode"), QStringLiteral("D01"));

    error = false;
    typed = Variant(QString());
    dm.CustCodeEntered(typed, text, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(dm.Header("CustomerID") + dm.Header("DocCustName") + dm.Header("JrnlMemo") + dm.Header("LinkManID"), QString());
}

// A sales office brings its first salesperson to the header and to every
// line; an office without salespersons changes nothing, an empty one clears
// both. The code enters the condition as a quoted literal.
TEST_P(SalEntry, SalesOfficeSetsTheSalespersonOfHeaderAndLines)
{
    Execute(QStringLiteral("INSERT INTO T0108104 (SOCode, SOName) VALUES ('O''B', '奥比办')"));
    Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, DeptID) VALUES (21, 'E21', '赵一', 1), "
                           "(22, 'E22', '钱二', 1)"));
    Execute(QStringLiteral("INSERT INTO T0108120 (SPID, SOCode) VALUES (22, 'O''B'), (21, 'S2')"));
    TTestSalDM dm(8102);
    dm.NewDocument();
    AddLine(dm, 2);
    AddLine(dm, 3);
    dm.ApplySalesOffice(QStringLiteral("O'B"));
    EXPECT_EQ(dm.Header("SOCode") + u'|' + dm.Header("SpID"), QStringLiteral("O'B|22"));
    EXPECT_EQ(dm.Lines("SpID"), (QStringList{"22", "22"}));
    dm.ApplySalesOffice(QStringLiteral("S1"));   // no salesperson there
    EXPECT_EQ(dm.Header("SOCode") + u'|' + dm.Header("SpID"), QStringLiteral("O'B|22"));
    dm.ApplySalesOffice(QString());
    EXPECT_EQ(dm.Header("SOCode") + dm.Header("SpID"), QString());
    EXPECT_EQ(dm.Lines("SpID"), (QStringList{"", ""}));
}

// The journal memo: a prefix by object type (a quotation keeps its memo)
// before the code and the name as the sales options choose.
TEST_P(SalEntry, JournalMemoByTypeAndOptions)
{
    struct Case {
        int type;
        bool code, name;
        const char* memo;
    } const cases[] = {
        {8101, false, true, "销售订单 - 华东贸易"}, {8102, true, true, "发货 - C01 - 华东贸易"},
        {8103, true, false, "销售 - C01"},          {8104, false, false, "销售退货 - 华东贸易"},
        {8105, true, true, ""},                     {8106, false, true, "代销发货 - 华东贸易"},
        {8107, false, true, "贷项销售 - 华东贸易"}, {8108, false, true, "预留账单 - 华东贸易"},
        {8109, false, true, "零售 - 华东贸易"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SetSalOption("JrnlForCode", Variant(c.code));
        SetSalOption("JrnlForName", Variant(c.name));
        TTestSalDM dm(c.type);
        dm.NewDocument();
        dm.SelectCustomerByID(9);
        EXPECT_EQ(dm.Header("JrnlMemo"), QString::fromUtf8(c.memo));
    }
}

// Three items chosen in the picker on line 2 of a document with five
// lines: the first replaces line 2 (its amount leaves the header first),
// the others become lines 6 and 7; the cursor returns to line 2. The line
// takes the item's site, warehouse, unit, pack rate and sales tax. The
// customer cannot change while lines exist.
TEST_P(SalEntry, ItemsPickedOnLineTwoOfFiveLandInTwoSixAndSeven)
{
    TTestSalDM dm(8102);
    dm.SetMinRowCount(8);
    dm.NewDocument();
    dm.SelectCustomerByID(9);
    for (int i = 0; i < 5; ++i)
        AddLine(dm, 4);
    ASSERT_EQ(dm.LineCount(), 5);
    Price(dm, 2, "3", "7");
    EXPECT_EQ(PartLineRules::Exact(dm.cdsEntry.FindField(QStringLiteral("NetTotalFC"))).ToString(), QStringLiteral("21"));

    dm.cdsItem.SetRecNo(2);
    int listed = -1;
    tallytest::ModalSteps steps{{QStringLiteral("SelSalPartForm"), [&](QDialog& d) {
                                     auto& picker = static_cast<TSelSalPartForm&>(d);
                                     listed = picker.cdsData->RecordCount();
                                     picker.btnSelectAll->click();
                                     picker.Choose();
                                 }}};
    QString first;
    dm.PickSalesItems(QStringLiteral("A00"), QString(), first);
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(first, QStringLiteral("A001"));
    EXPECT_EQ(dm.Lines("PartCode"),
              (QStringList{"B001", "A001", "B001", "B001", "B001", "A002", "A003"}));
    EXPECT_EQ(dm.Lines("ItNum"), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(dm.cdsItem.RecNo(), 2);
    EXPECT_EQ(PartLineRules::Exact(dm.cdsEntry.FindField(QStringLiteral("NetTotalFC"))).ToString(), QStringLiteral("0"));
    // The line fill of item 1.
    for (auto [field, value] : {std::pair{"FTCode", "01"}, {"WHCode", "W1"}, {"UMCode", "PC"}, {"PackUM", "BOX"},
                                {"PackUMRate", "10"}, {"TaxID", "1"}, {"TaxPrcnt", "13"}, {"ItCur", "RMB"},
                                {"ExchRate", "1"}, {"SalBasePrice", "12"}, {"ItStatus", "0"}}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(dm.cdsItem.FieldByName(QLatin1String(field)).AsString(), QString::fromUtf8(value));
    }

    QString text;
    bool error = false;
    Variant typed(QStringLiteral("C02"));
    dm.CustCodeEntered(typed, text, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, QStringLiteral("修改客户需要首先清除存货行。"));
    billtest::Warnings w;
    dm.SelectCustomerByID(10);
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:修改客户需要首先清除存货行。")});
    EXPECT_EQ(dm.Header("CustCode"), QStringLiteral("C01"));
}

// The sales checks stop at the first failing line with its message, in
// their order; the warehouse is required of the issuing types only.
TEST_P(SalEntry, ValidateDocumentMessagesInOrder)
{
    {
        TTestSalDM empty(8102);
        empty.NewDocument();
        EXPECT_FALSE(empty.ValidateForSave());
        EXPECT_EQ(empty.ValidationText, QStringLiteral("必须输入单据行！"));
    }
    struct Case {
        int type;
        int part;
        std::vector<std::pair<const char*, Variant>> set;
        const char* message;
    };
    const Variant null = Variant::Null();
    const std::vector<Case> cases{
        {8102, 2, {}, ""},
        {8102, 2, {{"ItTotalFC", Variant(0)}}, "无效行总计"},
        {8102, 2, {{"Qty", Variant(0)}, {"FreeQty", Variant(-1)}}, "数量无效：第1行螺母存货的数量必须大于零。"},
        {8102, 2, {{"FreeQty", Variant(-1)}, {"WastageQty", Variant(-1)}},
         "赠品数量无效：第1行螺母存货的赠品数量必须大于等于零。"},
        {8102, 2, {{"WastageQty", Variant(-1)}, {"FTCode", null}}, "损耗数量无效：第1行螺母存货的损耗数量必须大于等于零。"},
        {8102, 2, {{"FTCode", null}, {"WHCode", null}}, "需要指定第1行螺母存货的业务发生场所。"},
        {8102, 1, {{"WHCode", null}}, "需要指定第1行螺钉存货的存货属性项0。"},
        {8102, 2, {{"WHCode", null}}, "需要指定第1行螺母存货的发货仓库。"},
        {8101, 2, {{"WHCode", null}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TTestSalDM dm(c.type);
        dm.NewDocument();
        AddLine(dm, c.part);
        Price(dm, 1, "2", "5");
        for (const auto& [field, value] : c.set)
            dm.SetLine(1, field, value);
        EXPECT_EQ(dm.ValidateForSave(), *c.message == 0);
        EXPECT_EQ(dm.ValidationText, QString::fromUtf8(c.message));
    }
}

// Fees spread over the lines as the fee lines say ("A": 33.33, 33.34,
// 33.33); after a rate change the fee lines' document amounts follow their
// local ones.
TEST_P(SalEntry, FeesSpreadOverTheLinesAndFollowTheRate)
{
    TTestSalDM dm(8102);
    dm.NewDocument();
    for (int i = 1; i <= 3; ++i) {
        AddLine(dm, 2);
        Price(dm, i, "1", "10");
    }
    ClientDataSet& fees = dm.cdsExpns;
    fees.Append();
    for (auto [field, value] : {std::pair{"LineNum", Variant(1)}, {"ExpnsID", Variant(1)}, {"LineTotal", Variant(100)},
                                {"LineTotalFC", Variant(100)}, {"TaxSum", Variant(9)}, {"TaxSumFC", Variant(9)},
                                {"DistrbMthd", Variant(QStringLiteral("A"))}})
        fees.FieldByName(QLatin1String(field)).SetValue(value);
    fees.Post();
    EXPECT_EQ(fees.FieldByName(QStringLiteral("DocEntry")).AsString(), dm.Header("DocEntry"));
    dm.DistributeExpenses();
    EXPECT_EQ(dm.Lines("DistrbSum"), (QStringList{"33.33", "33.34", "33.33"}));
    EXPECT_EQ(dm.Lines("DistrbSumFC"), (QStringList{"33.33", "33.34", "33.33"}));

    dm.SetHeader("DocRate", Variant(8));
    Decimal tax, taxFC;
    dm.SumExpenseTax(tax, taxFC, true);
    EXPECT_EQ(tax.ToString() + u'/' + taxFC.ToString(), QStringLiteral("9/1.13"));
    EXPECT_EQ(fees.FieldByName(QStringLiteral("LineTotalFC")).AsString(), QStringLiteral("12.5"));
}

// The approving save hands header, lines and fee lines to the shell's
// posting inside its transaction; a posting failure rolls the approval
// back: the stored document stays a draft and the form keeps it editable.
TEST_P(SalEntry, AutoPostInsideTheSaveAndAFailureRollsTheApprovalBack)
{
    QString failure;
    QStringList seen;
    billtest::InstallPostingStandIn(failure, seen, "DocStatus");
    for (const QString& text : {QString(), QStringLiteral("科目未设置，无法生成凭证。")}) {
        SCOPED_TRACE(text.toStdString());
        failure = text;
        seen.clear();
        TTestSalDM dm(8102);
        dm.NewDocument();
        AddLine(dm, 2);
        Price(dm, 1, "2", "5");
        dm.cdsExpns.Append();
        dm.cdsExpns.FieldByName(QStringLiteral("LineNum")).SetAsInteger(1);
        dm.cdsExpns.FieldByName(QStringLiteral("ExpnsID")).SetAsInteger(1);
        dm.cdsExpns.FieldByName(QStringLiteral("LineTotalFC")).SetAsInteger(4);
        dm.cdsExpns.Post();
        ASSERT_TRUE(dm.SaveDocument());
        const int entry = dm.CurrentEntry();
        billtest::Warnings w;
        w.Answer({1});
        dm.AuditDocument();
        EXPECT_EQ(seen, QStringList{QStringLiteral("AC 1 1")});
        const QString stored =
            Stored(QStringLiteral("SELECT DocStatus FROM T0810400 WHERE DocEntry = %1").arg(entry)).ToString();
        if (failure.isEmpty()) {
            EXPECT_EQ(stored, QStringLiteral("AC"));
            EXPECT_EQ(dm.DocState(), 3);
        } else {
            EXPECT_EQ(stored, QStringLiteral("CG"));
            EXPECT_EQ(dm.DocState(), 1);
            EXPECT_EQ(dm.Header("DocStatus"), QStringLiteral("CG"));
            EXPECT_EQ(w.texts.value(1), QStringLiteral("warning:") + failure);
        }
        EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810430 WHERE DocEntry = %1").arg(entry)).ToInt(), 1);
        Execute(QStringLiteral("DELETE FROM T0810430"));
        Execute(QStringLiteral("DELETE FROM T0810420"));
        Execute(QStringLiteral("DELETE FROM T0810400"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SalEntry, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
