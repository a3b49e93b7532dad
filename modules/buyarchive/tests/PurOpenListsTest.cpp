// The open lists of the purchase records on both backends, against an
// in-process server with a temporary account set:
//
//   suppliers 1 S01 华北钢材, 2 S02 华南塑料; buyers 1 B01 周八, 2 B02 吴九;
//   purchase departments P1 采购一部, P2 采购二部
//   orders (3301)  1 PO1 03-01 AC S01 B01 P1 RMB, prepaid 100 by PY1,
//                    40 of it written off by WP1 (2209, 03-10): open 60
//                  2 PO2 03-02 AC S01 B02 P2 USD, prepaid USD 10 (local
//                    70.5) by PY2, open
//                  3 PO3 03-03 CG S02 B01 P1 RMB, prepaid 20, open
//                  4 PO4 03-04 AC S02 B01 P1 RMB, prepaid 30, all written
//                    off by WP2: settled, not listed
//                  5 PO5 04-05 AC S01 B01 P1 RMB, prepaid 5 (after the
//                    cut-off 03-31)
//   requisitions (3308) 11 PR11 03-01 AC dept D1, 12 PR12 03-02 CG D2,
//                  13 PR13 03-03 CL D1, 14 PR14 03-04 CA D2, 15 PR15
//                  04-02 AC D1, lines below.

#include "modules/buyarchive/PurOpenListForms.h"
#include "modules/querykit/tests/GroupQueryHelpers.h"
#include "modules/querykit/tests/QueryListFixture.h"

#include "controls/forms/QXFrameSettings.h"
#include "framework/QXDllExport.h"
#include "modules/querykit/GroupedQuery.h"
#include "platform/core/DateTime.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

using platform::ClientDataSet;
using platform::Variant;
using querykittest::Values;

constexpr int ListTypes[] = {3333, 3334};

class PurOpenLists : public querykittest::ListFixture {
protected:
    PurOpenLists() : ListFixture({std::begin(ListTypes), std::end(ListTypes)}) {}

    void Seed() override
    {
        Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FormatStr, CurrName, Active) VALUES "
                               "('USD', 'N', 2, '$,0.00;-$,0.00', '美元', 1)"));
        Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'B01', '周八'), (2, 'B02', '吴九')"));
        Execute(QStringLiteral("INSERT INTO T0103020 (POCode, POName) VALUES ('P1', '采购一部'), ('P2', '采购二部')"));
        Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (1, 'D1', '生产部'), (2, 'D2', '维修部')"));
        Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, DocCur) VALUES "
                               "(1, 'S01', '华北钢材', 'RMB'), (2, 'S02', '华南塑料', 'RMB')"));
        const struct {
            int entry;
            const char* values;   // DocNum, DocDate, DocStatus, supplier, buyer, office, currency, rate
            const char* paid;     // local, foreign
            const char* open;     // the payment item's open balance (local, foreign)
        } orders[] = {
            {1, "'PO1', '2026-03-01', 'AC', 1, 'S01', '华北钢材', 1, 'P1', 'RMB', 1", "100, 100", "60, 60"},
            {2, "'PO2', '2026-03-02', 'AC', 1, 'S01', '华北钢材', 2, 'P2', 'USD', 7.05", "70.5, 10", "70.5, 10"},
            {3, "'PO3', '2026-03-03', 'CG', 2, 'S02', '华南塑料', 1, 'P1', 'RMB', 1", "20, 20", "20, 20"},
            {4, "'PO4', '2026-03-04', 'AC', 2, 'S02', '华南塑料', 1, 'P1', 'RMB', 1", "30, 30", "0, 0"},
            {5, "'PO5', '2026-04-05', 'AC', 1, 'S01', '华北钢材', 1, 'P1', 'RMB', 1", "5, 5", "5, 5"},
        };
        for (const auto& o : orders) {
            Execute(QStringLiteral("INSERT INTO T0330100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, "
                                   "DocSuppName, BuyerID, POCode, DocCur, DocRate, DocTotal, DocTotalFC, TaxSum, TaxSumFC, "
                                   "LinkMan, LinkPhone) VALUES (%1, 3301, %2, 500, 500, 50, 50, '王五', '111')")
                        .arg(o.entry)
                        .arg(QString::fromUtf8(o.values)));
            // Payment 70 + n pays the order on its line 1; its open item.
            const int pay = 70 + o.entry;
            Execute(QStringLiteral("INSERT INTO T0220200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, "
                                   "SettleTag) VALUES (%1, 2202, 'PY%2', '2026-03-01', 'AC', 1, 1)")
                        .arg(pay)
                        .arg(o.entry));
            Execute(QStringLiteral("INSERT INTO T0220220 (DocEntry, DocIt, BaseType, BaseEntry, ItCase, ItDocTotal, "
                                   "ItDocTotalFC, ItTotal, ItTotalFC) VALUES (%1, 1, 3301, %2, 12, %3, %3)")
                        .arg(pay)
                        .arg(o.entry)
                        .arg(QLatin1String(o.paid)));
            Execute(QStringLiteral("INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, BaseIt, DocStatus, "
                                   "DocBalance, DocBalanceFC, Direction, SupplierID) VALUES (%1, 2202, 2202, %1, 1, 'AC', "
                                   "%2, -1, 1)")
                        .arg(pay)
                        .arg(QLatin1String(o.open)));
        }
        // The write-offs of PO1 (40) and PO4 (30), and one not applied.
        Execute(QStringLiteral("INSERT INTO T0220900 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SettleTag, "
                               "LinkMan, LinkPhone) VALUES (91, 2209, 'WP1', '2026-03-10', 'AC', 1, 1, '李四', '222'), "
                               "(92, 2209, 'WP2', '2026-03-11', 'AC', 2, 1, NULL, NULL), "
                               "(93, 2209, 'WP3', '2026-03-12', 'CG', 1, 0, NULL, NULL)"));
        Execute(QStringLiteral("INSERT INTO T0220920 (DocEntry, DocIt, BaseType, BaseEntry, BaseIt, ItDocTotal, "
                               "ItDocTotalFC) VALUES (91, 1, 2202, 71, 1, 40, 40), (92, 1, 2202, 74, 1, 30, 30), "
                               "(93, 1, 2202, 71, 1, 15, 15)"));

        // Requisitions and their lines: (item, class, supplier, buyer,
        // open quantity, price, purchase price, line state).
        Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc) VALUES (1, 'A01', '钢板'), (2, 'B01', '塑料粒')"));
        const struct {
            int entry;
            const char* date;
            const char* state;
            int dept;
        } heads[] = {{11, "2026-03-01", "AC", 1}, {12, "2026-03-02", "CG", 2}, {13, "2026-03-03", "CL", 1},
                     {14, "2026-03-04", "CA", 2}, {15, "2026-04-02", "AC", 1}};
        for (const auto& h : heads)
            Execute(QStringLiteral("INSERT INTO T0330800 (DocEntry, ObjType, DocNum, DocDate, DocStatus, DeptID) VALUES "
                                   "(%1, 3308, 'PR%1', '%2', '%3', %4)")
                        .arg(h.entry)
                        .arg(QLatin1String(h.date), QLatin1String(h.state))
                        .arg(h.dept));
        const struct {
            int entry, it;
            const char* values;
        } lines[] = {
            {11, 1, "1, 'A01', '钢板', 'M1', '金属', 1, 1, 5, 10, 9, 'N'"},
            {11, 2, "2, 'B01', '塑料粒', 'M2', '塑料', 2, 2, 3, 4, 3, 'N'"},
            {11, 3, "1, 'A01', '钢板', 'M1', '金属', 1, 1, 2, 20, 18, 'A'"},   // revoked
            {11, 4, "1, 'A01', '钢板', 'M1', '金属', 1, 1, 0, 20, 18, 'C'"},   // nothing open
            {12, 1, "1, 'A01', '钢板', 'M1', '金属', 1, 1, 7, 30, 30, 'N'"},   // a draft
            {13, 1, "1, 'A01', '钢板', 'M1', '金属', 1, 2, 1, 11, 10, 'Y'"},   // closed document
            {13, 2, "2, 'B01', '塑料粒', 'M2', '塑料', 1, 1, 4, 6, 5, 'N'"},
            {14, 1, "2, 'B01', '塑料粒', 'M2', '塑料', 2, 2, 9, 6, 5, 'N'"},   // cancelled
            {15, 1, "2, 'B01', '塑料粒', 'M2', '塑料', 2, 2, 8, 6, 5, 'N'"},   // after the cut-off
        };
        for (const auto& l : lines)
            Execute(QStringLiteral("INSERT INTO T0330820 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, MCCode, MCName, "
                                   "SupplierID, BuyerID, OpenQty, Price, PurPrice, ItStatus, Qty, UMName) VALUES (%1, %2, %2, "
                                   "%3, 10, '张')")
                        .arg(l.entry)
                        .arg(l.it)
                        .arg(QString::fromUtf8(l.values)));
    }

    std::unique_ptr<TPurAdvanceListBForm> Advances()
    {
        auto form = querykittest::Prepared<TPurAdvanceListBForm>();
        form->edEndDate->SetEditValue(Variant(platform::DateTime::FromDate(QDate(2026, 3, 31))));
        form->LoadData(true);
        return form;
    }
    std::unique_ptr<TPurOpenRequestBForm> Requests()
    {
        auto form = querykittest::Prepared<TPurOpenRequestBForm>();
        form->edEndDate->SetEditValue(Variant(platform::DateTime::FromDate(QDate(2026, 3, 31))));
        return form;
    }
    static void Choose(TFollowUpListForm& form, const QStringList& codes)
    {
        for (int i = 0; i < codes.size(); ++i)
            form.LevelBox->SetLevel(i + 1, codes[i]);
        form.LevelBox->Close();
    }
    static QString Text(ClientDataSet& ds, int row, const char* field)
    {
        ds.SetRecNo(row);
        return ds.FieldByName(QLatin1String(field)).AsString();
    }
    static void Picture(QWidget& form, const char* name)
    {
        form.resize(1280, 520);
        form.grab().save(QLatin1String(name) + QStringLiteral(".png"));
    }
};

// The provider: one row per order with open prepayment and per write-off
// that settled part of it, in the order's groups; settled orders and
// write-offs not applied are absent.
TEST_P(PurOpenLists, AdvanceProvider)
{
    auto ds = Read(QStringLiteral("QX_PurAdvanceList"), QStringLiteral("WHERE 1 = 1 ORDER BY RowID"));
    EXPECT_EQ(Values(*ds, "RowID"), QStringList({"2209-91-1", "3301-1", "3301-2", "3301-3", "3301-5"}));
    EXPECT_EQ(Values(*ds, "SuppCode"), QStringList({"S01", "S01", "S01", "S02", "S01"}));
    EXPECT_EQ(Values(*ds, "DocBalance"), QStringList({"40", "100", "70.5", "20", "5"}));
    EXPECT_EQ(Values(*ds, "DocBalanceFC"), QStringList({"40", "100", "10", "20", "5"}));
    EXPECT_EQ(Values(*ds, "POName"), QStringList({"采购一部", "采购一部", "采购二部", "采购一部", "采购一部"}));
    EXPECT_EQ(Values(*ds, "Buyer"), QStringList({"周八", "周八", "吴九", "周八", "周八"}));
    EXPECT_EQ(Values(*ds, "DataType"), QStringList({"0", "0", "0", "0", "0"}));
    EXPECT_EQ(Values(*ds, "FormatStr")[2], QStringLiteral("$,0.00;-$,0.00"));
}

// By supplier, approved only, up to 03-31: S01's orders add, the write-off
// subtracts (100 + 70.5 - 40); mixed currencies show local sums in the
// local format; labels; group rows open nothing; a document row opens it.
TEST_P(PurOpenLists, AdvancesBySupplier)
{
    QStringList opened;
    env->frame.openModule = [&](const QString& code, int, const QString& kind, const QString& name, const Variant& value) {
        opened << code + u' ' + kind + u' ' + name + u' ' + value.ToString();
        return 0;
    };
    auto form = Advances();
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(form->FixedWhereText,
              QStringLiteral("DocDate <= '20260331' AND ISNULL(DocBalance,0) <> 0 AND (DocStatus = 'AC')"));
    EXPECT_TRUE(form->ckDocState3->isHidden());
    EXPECT_EQ(Values(ds, "DocNum"), QStringList({"", "PO1", "PO2", "WP1", "", ""}));
    EXPECT_EQ(querykittest::Kinds(ds), QList<int>({1, 0, 0, 0, -1, -1000}));
    EXPECT_EQ(Values(ds, "RowID"), QStringList({"TTTT-1", "3301-1", "3301-2", "2209-91-1", "FFFF-5", "ZZZZ-6"}));
    EXPECT_EQ(Text(ds, 5, "DocBalance"), QStringLiteral("130.5"));
    EXPECT_EQ(Text(ds, 5, "DocBalanceFC"), QStringLiteral("130.5"));
    EXPECT_EQ(Text(ds, 5, "DocPayment"), QStringLiteral("170.5"));
    EXPECT_EQ(Text(ds, 5, "FormatStr"), QXDllExport::SysValues.CurFormat);
    EXPECT_EQ(form->RowText(), QStringLiteral("　S01 - 小　　计"));
    ds.SetRecNo(1);
    EXPECT_EQ(form->RowText(), QStringLiteral("S01 - 华北钢材"));
    ds.SetRecNo(2);
    EXPECT_EQ(form->RowText(), QStringLiteral("　王五 - 111"));
    ds.SetRecNo(6);
    EXPECT_EQ(form->RowText(), QStringLiteral("累　　计"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocBalance")).AsString(), QStringLiteral("130.5"));
    for (int row : {1, 5, 6}) {
        ds.SetRecNo(row);
        form->UpdateState();
        EXPECT_FALSE(form->btnShow->isEnabled()) << row;
        form->ShowDocument();
    }
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u';').toStdString();
    ds.SetRecNo(3);
    form->UpdateState();
    form->ShowDocument();
    EXPECT_EQ(opened, QStringList({QStringLiteral("PUOC O DocEntry 2")}));
    Picture(*form, "PurAdvanceListBForm");
}

// The state boxes, the cut-off date and the row limit (cut before the
// grouping); by buyer a group of one foreign currency shows its FC sums
// in that currency's format.
TEST_P(PurOpenLists, AdvanceConditions)
{
    auto form = Advances();
    ClientDataSet& ds = *form->cdsData;
    const struct {
        bool draft, approved;
        QStringList numbers;
    } cases[] = {
        {false, true, {"", "PO1", "PO2", "WP1", "", ""}},
        {true, true, {"", "PO1", "PO2", "WP1", "", "", "PO3", "", ""}},
        {true, false, {"", "PO3", "", ""}},
        {false, false, {}},
    };
    for (const auto& c : cases) {
        form->ckDocState1->setChecked(c.draft);
        form->ckDocState2->setChecked(c.approved);
        form->LoadData(true);
        EXPECT_EQ(Values(ds, "DocNum"), c.numbers) << c.draft << c.approved;
    }
    EXPECT_EQ(form->StateCondition(), QStringLiteral("-1=1"));
    form->ckDocState1->setChecked(true);
    form->ckDocState2->setChecked(true);

    form->edEndDate->SetEditValue(Variant(platform::DateTime::FromDate(QDate(2026, 4, 30))));
    EXPECT_FALSE(Values(ds, "DocNum").contains(QStringLiteral("PO5")));
    form->btnRefresh->click();
    EXPECT_TRUE(Values(ds, "DocNum").contains(QStringLiteral("PO5")));
    form->edEndDate->SetEditValue(Variant(platform::DateTime::FromDate(QDate(2026, 3, 1))));
    form->LoadData(true);
    EXPECT_EQ(Values(ds, "DocNum"), QStringList({"", "PO1", "", ""}));

    form->edEndDate->SetEditValue(Variant(platform::DateTime::FromDate(QDate(2026, 3, 31))));
    form->edTop->setValue(2);
    form->ApplyTopBox(form->edTop);
    EXPECT_EQ(Values(ds, "DocNum"), QStringList({"", "PO1", "PO2", "", ""}));
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocBalance")).AsString(), QStringLiteral("170.5"));

    form->edTop->setValue(0);
    form->ApplyTopBox(form->edTop);
    EXPECT_EQ(form->edTop->text(), QStringLiteral("全部记录"));
    form->SetGrouping(QStringLiteral("BuyerCode"));
    form->LoadData(true);
    ASSERT_TRUE(ds.Locate(QStringLiteral("RowID"), Variant(QStringLiteral("3301-2"))));
    EXPECT_EQ(form->RowText(), QStringLiteral("　S01 - 华北钢材"));
    ds.Next();
    EXPECT_EQ(form->RowText(), QStringLiteral("　B02 - 吴九 - 小　　计"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocBalanceFC")).AsString(), QStringLiteral("10"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocBalance")).AsString(), QStringLiteral("70.5"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("FormatStr")).AsString(), QStringLiteral("$,0.00;-$,0.00"));
    form->SetGrouping(QStringLiteral("POCode"));
    form->LoadData(true);
    ds.First();
    EXPECT_EQ(form->RowText(), QStringLiteral("P1 - 采购一部"));

    // The search text: one OR of its terms, quotes doubled.
    form->edValue->setText(QStringLiteral("S02"));
    form->ValueValidated();
    EXPECT_EQ(Values(ds, "DocNum"), QStringList({"", "PO3", "", ""}));
    form->edValue->setText(QStringLiteral("华北'"));
    form->ValueValidated();
    EXPECT_TRUE(ds.Active());
    EXPECT_TRUE(ds.IsEmpty());
    form->edValue->setText(QStringLiteral("华北"));
    form->ValueValidated();
    EXPECT_EQ(Values(ds, "DocNum"), QStringList({"", "PO1", "WP1", "", "", "PO2", "", ""}));
}

// The requisitions' list carries the group columns; its earlier users'
// columns stay.
TEST_P(PurOpenLists, RequisitionColumns)
{
    auto ds = Read(QStringLiteral("QX_PURDocRequisitionList"), QStringLiteral("WHERE DocEntry = 11 ORDER BY DocIt"));
    EXPECT_EQ(Values(*ds, "DeptCode"), QStringList({"D1", "D1", "D1", "D1"}));
    EXPECT_EQ(Values(*ds, "DeptName").first(), QStringLiteral("生产部"));
    EXPECT_EQ(Values(*ds, "BuyerCode"), QStringList({"B01", "B02", "B01", "B01"}));
    EXPECT_EQ(Values(*ds, "ObjType").first(), QStringLiteral("3308"));
    EXPECT_EQ(Values(*ds, "DocYear").first(), QStringLiteral("2026"));
    EXPECT_EQ(Values(*ds, "DocMonth").first(), QStringLiteral("3"));
    EXPECT_EQ(Values(*ds, "DataType").first(), QStringLiteral("0"));
    for (const char* field : {"SuppCode", "SuppName", "POName", "Buyer", "PurPrice", "OpenQty"})
        EXPECT_TRUE(ds->FindField(QLatin1String(field))) << field;
}

// Without levels: approved and closed documents' open lines up to the
// cut-off; with ckSumVisible only the total row, its label in ItDesc,
// prices averaged (to 6 decimals), quantities summed; drafts with
// ckDocState.
TEST_P(PurOpenLists, RequisitionsWithoutLevels)
{
    auto form = Requests();
    form->LoadData(true);
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(form->FixedCondition(), QStringLiteral("DocDate <= '20260331' AND ItStatus <> 'A' AND ISNULL(OpenQty,0) <> 0 "
                                                     "AND (DocStatus = 'AC' OR DocStatus = 'CL')"));
    EXPECT_EQ(Values(ds, "DocNum"), QStringList({"PR11", "PR11", "PR13", "PR13", ""}));
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataType")).AsInteger(), 1000);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ItDesc")).AsString(), QStringLiteral("累计"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("OpenQty")).AsString(), QStringLiteral("13"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Price")).AsString(), QStringLiteral("7.75"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PurPrice")).AsString(), QStringLiteral("6.75"));
    ASSERT_TRUE(ds.Locate(QStringLiteral("OpenQty"), Variant(1)));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ItStatus")).DisplayText(), QStringLiteral("已执行"));
    ASSERT_TRUE(ds.Locate(QStringLiteral("OpenQty"), Variant(5)));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ItStatus")).DisplayText(), QStringLiteral("未执行"));
    // Every state with the box: the draft and the cancelled document too.
    form->ckDocState->click();
    EXPECT_EQ(Values(ds, "DocNum"), QStringList({"PR11", "PR11", "PR12", "PR13", "PR13", "PR14", ""}));
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Price")).AsString(), QStringLiteral("11.166667"));
    form->edValue->setText(QStringLiteral("塑料"));
    form->ValueValidated();
    EXPECT_EQ(Values(ds, "PartCode"), QStringList({"B01", "B01", "B01", ""}));
}

// Supplier then item: without ckMGroupBy title and subtotal rows per
// supplier-and-item group only, the subtotal's 小计 in DocNum; with it
// also per supplier, the supplier's 小计 in the name column of the level
// below (ItDesc); every subtotal equals its rows; a repeated level is
// dropped at the close.
TEST_P(PurOpenLists, RequisitionLevels)
{
    auto form = Requests();
    Choose(*form, {"SuppCode", "PartCode", "SuppCode"});
    EXPECT_EQ(form->LevelBox->ChosenLevels(), QStringList({"SuppCode", "PartCode"}));
    EXPECT_EQ(form->LevelBox->GroupCount, 2);
    EXPECT_EQ(form->LevelBox->Text(), QStringLiteral("供应商;存货"));
    form->ckTitleVisible->setChecked(true);
    form->ckSumVisible->click();
    ClientDataSet& ds = *form->cdsData;
    // S01/A01 (PR11, PR13), S01/B01 (PR13), S02/B01 (PR11).
    EXPECT_EQ(querykittest::Kinds(ds), QList<int>({-2, 0, 0, 2, -2, 0, 2, -2, 0, 2, 1000}));
    EXPECT_EQ(Values(ds, "DocNum"), QStringList({"", "PR11", "PR13", "小计", "", "PR13", "小计", "", "PR11", "小计", ""}));
    EXPECT_EQ(Values(ds, "OpenQty"), QStringList({"", "5", "1", "6", "", "4", "4", "", "3", "3", "13"}));
    EXPECT_EQ(Values(ds, "SuppCode"),
              QStringList({"S01", "S01", "S01", "S01", "S01", "S01", "S01", "S02", "S02", "S02", ""}));

    form->ckMGroupBy->click();
    EXPECT_EQ(querykittest::Kinds(ds), QList<int>({-1, -2, 0, 0, 2, -2, 0, 2, 1, -1, -2, 0, 2, 1, 1000}));
    EXPECT_EQ(Values(ds, "OpenQty"),
              QStringList({"", "", "5", "1", "6", "", "4", "4", "10", "", "", "3", "3", "3", "13"}));
    EXPECT_EQ(Values(ds, "ItDesc")[8], QStringLiteral("小计"));
    EXPECT_EQ(Values(ds, "PurPrice")[8], QStringLiteral("8"));
    EXPECT_EQ(Values(ds, "SuppName").last(), QStringLiteral("累计"));
    // The level columns first: supplier code (hidden), name, item code,
    // description, then the number.
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("SuppName"))->Index(), 1);
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("DocNum"))->Index(), 4);
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("ItDesc"))->Caption(), QXFrame::PartDescCaption);
    Picture(*form, "PurOpenRequestBForm");
}

// The sums are matched to their groups by key: a group the server gives no
// sum row for keeps its title and subtotal rows without sums, and the next
// group's subtotal is still its own; a level the server fails to sum
// leaves its subtotals empty, the total stays.
TEST_P(PurOpenLists, RequisitionSumsByKey)
{
    auto form = Requests();
    const querykit::ReportFetch server = form->Fetch;
    form->Fetch = [server](const QString& sql, const QString& provider, const QString& where) {
        QString changed = sql;
        if (sql.contains(QLatin1String("GROUP BY")))
            changed.replace(QStringLiteral("\n\rORDER BY"), QStringLiteral(" HAVING MIN(SuppCode) <> 'S01'\n\rORDER BY"));
        return server(changed, provider, where);
    };
    Choose(*form, {"SuppCode"});
    form->ckSumVisible->click();
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(querykittest::Kinds(ds), QList<int>({0, 0, 0, 1, 0, 1, 1000}));
    EXPECT_EQ(Values(ds, "OpenQty"), QStringList({"5", "1", "4", "", "3", "3", "13"}));
    EXPECT_EQ(Values(ds, "DocNum")[3], QStringLiteral("小计"));
    EXPECT_TRUE(form->LastMerge.error.isEmpty());

    form->Fetch = [server](const QString& sql, const QString& provider, const QString& where) {
        QString changed = sql;
        if (sql.contains(QLatin1String("GROUP BY")))
            changed.replace(QStringLiteral("SUM(OpenQty)"), QStringLiteral("SUM(NoSuchColumn)"));
        return server(changed, provider, where);
    };
    form->LoadData(true);
    EXPECT_EQ(Values(ds, "OpenQty"), QStringList({"5", "1", "4", "", "3", "", "13"}));
    EXPECT_EQ(querykittest::Kinds(ds), QList<int>({0, 0, 0, 1, 0, 1, 1000}));
}

// Year and month levels: the month's subtotal shows 小计 (0), the total
// under a year level 累计 (-1); the department level groups by the
// header's department.
TEST_P(PurOpenLists, RequisitionDateAndDepartment)
{
    auto form = Requests();
    Choose(*form, {"DeptCode"});
    form->ckSumVisible->click();
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(Values(ds, "DeptCode"), QStringList({"D1", "D1", "D1", "D1", "D1", ""}));
    EXPECT_EQ(Values(ds, "OpenQty").last(), QStringLiteral("13"));
    form->LevelBox->Reset(7);
    Choose(*form, {"DocYear", "DocMonth"});
    form->ckMGroupBy->click();
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocYear")).DisplayText(), QStringLiteral("累计"));
    ds.Prior();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataType")).AsInteger(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocMonth")).DisplayText(), QStringLiteral("小计"));
}

// Nothing open up to the day: the list is empty, no group row, no sums
// asked.
TEST_P(PurOpenLists, NothingOpen)
{
    auto form = Requests();
    form->edEndDate->SetEditValue(Variant(platform::DateTime::FromDate(QDate(2026, 1, 31))));
    form->ckSumVisible->click();
    EXPECT_TRUE(form->cdsData->Active());
    EXPECT_TRUE(form->cdsData->IsEmpty());
    EXPECT_EQ(form->LastMerge.fetches, 0);
    auto advances = Advances();
    advances->edEndDate->SetEditValue(Variant(platform::DateTime::FromDate(QDate(2026, 1, 31))));
    advances->LoadData(true);
    EXPECT_TRUE(advances->cdsData->IsEmpty());
}

// Opened by module code in the shell; the no-right user is refused.
TEST_P(PurOpenLists, OpenedByModuleCode)
{
    const struct {
        const char* code;
        const char* className;
    } modules[] = {{"P014", "TPurAdvanceListBForm"}, {"P015", "TPurOpenRequestBForm"}};
    for (const auto& m : modules)
        env->modules << tallytest::ModuleRow{QLatin1String(m.code), QStringLiteral("buyarchive.dll"),
                                             QLatin1String(m.className)};
    for (const auto& m : modules) {
        const int handle = env->Open(QLatin1String(m.code), 0, QStringLiteral("B"));
        ASSERT_GT(handle, 0) << m.code;
        EXPECT_EQ(QByteArray(env->Form(handle)->metaObject()->className()), QByteArray(m.className));
    }
}

// Without the right on the prepayment list's type its provider reads
// nothing, whatever the command; the requisition list's type alone does
// not open the prepayments.
TEST_P(PurOpenLists, NoRightNoPrepayments)
{
    LogIn(1, 3334);
    std::unique_ptr<ClientDataSet> ds;
    try {
        ds = Read(QStringLiteral("QX_PurAdvanceList"), QStringLiteral("WHERE 1 = 1"));
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(!ds || !ds->Active() || ds->IsEmpty());
}

} // namespace

QUERYLIST_BACKENDS(PurOpenLists);
