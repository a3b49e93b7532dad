// The sales delivery's pickers, take-over and entry form on a logged-in
// shell of the in-process server, on both backends: the orders each mode
// offers, the take-over replacing every line with the references, the
// remark, production-reported quantities and their factors, the copy mode
// without references, the stock issues' price rule, the progress boxes,
// and a whole delivery opened by its module code SPDC: taken over, saved,
// approved (the open delivery amount set once, the orders written back),
// and left as it is by cancel and close.

#include "client/DocPosting.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/sales/SelWoitForm.h"
#include "documents/tests/TestSales.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "modules/salesshipping/SalDeliveryCForm.h"
#include "modules/salesshipping/SalDeliveryDM.h"
#include "modules/salesshipping/SalDeliveryPickers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

namespace {
using salestest::ChooseCustomer;

using platform::ClientDataSet;
using platform::Variant;

// Source kinds in the order of the picker's radio buttons.
enum Kind { Order = 0, PreInvoice = 1, Return = 2, StockIssue = 3 };

class SalDeliveryForm : public salestest::PostingSalesFixture {
protected:
    void SetUp() override
    {
        PostingSalesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Customer 9's orders: 80 and 81 open, 82 wholly delivered (copy
        // mode only); 83 is customer 10's.
        Execute(QStringLiteral(
            "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
            "UpdOpening, DlvStatus, DocCur) VALUES "
            "(80, 8101, 'SO80', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'N', 'N', 'RMB'), "
            "(81, 8101, 'SO81', '2026-03-02', 'AC', '正文', 9, 'C01', '华东贸易', 'N', 'Y', 'RMB'), "
            "(82, 8101, 'SO82', '2026-03-03', 'AC', '正文', 9, 'C01', '华东贸易', 'C', 'C', 'RMB'), "
            "(83, 8101, 'SO83', '2026-03-03', 'AC', '正文', 10, 'C02', '华南商行', 'N', 'N', 'RMB')"));
        // Order line 80/1 of 50 has 30 reported from production.
        Execute(QStringLiteral(
            "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, FixPrice, "
            "Price, DiscPrcnt, ItTotal, ItTotalFC, TaxID, TaxPrcnt, ItStatus, FTCode, WHCode, MakeEnter, Factor1) VALUES "
            "(80, 1, 1, 2, 'A002', '螺母', 'PC', '个', 50, 50, 5, 5, 0, 250, 250, 1, 13, 'N', '01', 'W1', 30, 2), "
            "(80, 2, 2, 3, 'A003', '垫圈', 'PC', '个', 6, 6, 2, 2, 0, 12, 12, 1, 13, 'N', '01', 'W1', 0, 3), "
            "(81, 1, 1, 2, 'A002', '螺母', 'PC', '个', 4, 4, 5, 5, 0, 20, 20, 1, 13, 'N', '01', 'W1', NULL, NULL), "
            "(82, 1, 1, 3, 'A003', '垫圈', 'PC', '个', 7, 0, 2, 2, 0, 14, 14, 1, 13, 'C', '01', 'W1', NULL, NULL), "
            "(83, 1, 1, 2, 'A002', '螺母', 'PC', '个', 9, 9, 5, 5, 0, 45, 45, 1, 13, 'N', '01', 'W1', NULL, NULL)"));
        // A stock issue to customer 9: one line from an order, one from a
        // customer stock receipt.
        Execute(QStringLiteral(
            "INSERT INTO T0352200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, SourceName, "
            "UpdOpening) VALUES (90, 3522, 'WO90', '2026-03-04', 'AC', '正文', 9, 'C01', '华东贸易', 'N')"));
        Execute(QStringLiteral(
            "INSERT INTO T0352220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, Price, "
            "ItStatus, FreeTxt, BaseType, FTCode, WHCode) VALUES "
            "(90, 1, 1, 3, 'A003', '垫圈', 'PC', '个', 5, 5, 2, 'N', '样品', 8101, '01', 'W1'), "
            "(90, 2, 2, 2, 'A002', '螺母', 'PC', '个', 3, 3, 5, 'N', NULL, 3513, '01', 'W1')"));
        Execute(QStringLiteral("UPDATE T0101010 SET StockMag = 1 WHERE PartID IN (2, 3)"));
    }
    static std::unique_ptr<TSalDeliveryCForm> NewForm() { return NewEntryForm<TSalDeliveryCForm>(); }
    // A take-over in the mode: the kind's documents (all of them; their
    // numbers into offered), then every line.
    bool TakeOver(TSalDeliveryDM& dm, int kind, int mode, QStringList* offered = nullptr)
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelRefdocForm"),
                                     [kind, offered](QDialog& d) {
                                         auto& picker = static_cast<TSelRefDocForm&>(d);
                                         picker.SetCheckedIndex(kind);
                                         picker.Load();
                                         if (offered)
                                             for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                                                 *offered << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString();
                                         picker.tvData->SelectAllRows();
                                         picker.Choose();
                                     }},
                                    {QStringLiteral("SelRefitForm"), [](QDialog& d) {
                                         auto& picker = static_cast<TSelRefItForm&>(d);
                                         picker.grab().save(QDir::current().filePath(QStringLiteral("SalDeliverySelRefitForm.png")));
                                         picker.Choose();
                                     }}};
        return dm.CopyFromSources(mode);
    }
    static QString Line(TSalDeliveryDM& dm, int row, const char* field)
    {
        dm.cdsItem.SetRecNo(row);
        return billtest::FieldText(dm.cdsItem, field);
    }
    struct Expected {
        int row;
        const char* field;
        const char* value;
    };
    static void ExpectLines(TSalDeliveryDM& dm, std::initializer_list<Expected> lines)
    {
        for (const auto& l : lines)
            EXPECT_EQ(Line(dm, l.row, l.field), QLatin1String(l.value)) << l.row << ' ' << l.field;
    }
};

// Orders not wholly delivered of customer 9 are offered; the take-over
// replaces every line (twice taken, the lines and totals are those of the
// last pick only), a production-reported 30 of 50 is delivered with its
// factors cleared, the other lines their open quantity with their factors;
// each keeps its order reference and the order's price as base price; the
// remark names both orders.
TEST_P(SalDeliveryForm, TakeOverFromTwoOrders)
{
    auto form = NewForm();
    TSalDeliveryDM& dm = form->DM();
    ChooseCustomer(dm);
    QStringList offered;
    ASSERT_TRUE(TakeOver(dm, Order, 0, &offered));
    EXPECT_EQ(offered, (QStringList{"SO80", "SO81"}));
    ASSERT_TRUE(TakeOver(dm, Order, 0));
    ASSERT_EQ(dm.LineCount(), 3);
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "NetTotalFC"), QStringLiteral("182"));
    ExpectLines(dm, {{1, "Qty", "30"},        {1, "OpenQty", "30"},   {1, "WaitQty", "50"},     {1, "Factor1", ""},
                     {1, "BaseType", "8101"}, {1, "BaseEntry", "80"}, {1, "BaseIt", "1"},       {1, "BaseItPrice", "5"},
                     {1, "ItTotalFC", "150"}, {2, "Qty", "6"},        {2, "Factor1", "3"},      {2, "BaseIt", "2"},
                     {3, "Qty", "4"},         {3, "BaseEntry", "81"}, {3, "BaseCreditAcctID", ""}});
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("Remark")).AsString(), QStringLiteral("基于 销售订单 SO80, SO81, "));
}

// Copy mode offers the documents whose follow-up is complete and copies
// their lines without references at their quantity; the remark stays. The
// stock issues' lines: one from an order takes its price as base price,
// one from a stock receipt its (empty) posting price.
TEST_P(SalDeliveryForm, CopyModeAndStockIssuePrices)
{
    auto form = NewForm();
    TSalDeliveryDM& dm = form->DM();
    ChooseCustomer(dm);
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("手工"));
    QStringList offered;
    ASSERT_TRUE(TakeOver(dm, Order, 1, &offered));
    EXPECT_EQ(offered, (QStringList{"SO82"}));
    ASSERT_EQ(dm.LineCount(), 1);
    ExpectLines(dm, {{1, "Qty", "7"}, {1, "OpenQty", "7"}, {1, "BaseType", ""}, {1, "BaseEntry", ""}, {1, "WaitQty", ""},
                     {1, "OrdEntry", ""}});
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("Remark")).AsString(), QStringLiteral("手工"));

    ASSERT_TRUE(TakeOver(dm, StockIssue, 0));
    ASSERT_EQ(dm.LineCount(), 2);
    ExpectLines(dm, {{1, "BaseType", "3522"}, {1, "BaseItPrice", "2"}, {1, "Qty", "5"}, {2, "BaseItPrice", ""}});
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("Remark")).AsString(), QStringLiteral("基于 销售出仓 WO90, "));
}

// A typed base reference finds the customer's earliest open line of the
// item whose "number-line" begins with the text (an order line reported
// from production delivers what was reported); a text matching no open
// line, or holding a quote, is refused and leaves the line as it was; an
// empty text clears the reference and keeps the type.
TEST_P(SalDeliveryForm, TypedBaseReferences)
{
    auto form = NewForm();
    TSalDeliveryDM& dm = form->DM();
    ChooseCustomer(dm);
    ASSERT_TRUE(TakeOver(dm, Order, 0));
    const struct {
        const char* text;
        bool error;
        const char* entry;
        const char* it;
        const char* qty;
        const char* net;
    } cases[] = {{"SO80-1", false, "80", "1", "30", "312"}, {"SO81", false, "81", "1", "4", "182"},
                 {"SO8'1", true, "81", "1", "4", "182"},    {"SO80-2", true, "81", "1", "4", "182"},
                 {"SO83", true, "81", "1", "4", "182"},     {"", false, "", "", "4", "182"}};
    for (const auto& c : cases) {
        dm.cdsItem.SetRecNo(3);
        QString text;
        bool error = false;
        dm.BaseRefEntered(Variant(QString::fromUtf8(c.text)), text, error);
        if (dm.cdsItem.State() != platform::dsBrowse)
            dm.cdsItem.Post();
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(text, c.error ? QStringLiteral("输入基础凭证参考号无效。") : QString()) << c.text;
        ExpectLines(dm, {{3, "BaseEntry", c.entry}, {3, "BaseIt", c.it}, {3, "Qty", c.qty}, {3, "BaseType", "8101"}});
        EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "NetTotalFC"), QLatin1String(c.net)) << c.text;
    }
}

// The line cells of the form: BaseType lists the four source types after
// an empty entry, and choosing one clears the line's reference; a text
// typed into BaseRef takes the open order line it names, a text naming
// none is refused with "输入基础凭证参考号无效。" and leaves the line.
TEST_P(SalDeliveryForm, BaseCellsOfTheLineGrid)
{
    auto form = NewForm();
    TSalDeliveryDM& dm = form->DM();
    ChooseCustomer(dm);
    ASSERT_TRUE(TakeOver(dm, Order, 0));
    platform::ui::GridColumn* type = form->tvItem->ColumnByFieldName(QStringLiteral("BaseType"));
    ASSERT_TRUE(type);
    EXPECT_FALSE(type->ReadOnly());
    ClientDataSet* types = type->Properties().listDataSet;
    ASSERT_TRUE(types);
    QStringList names;
    for (types->First(); !types->Eof(); types->Next())
        names << types->FieldByName(QStringLiteral("ObjName")).AsString();
    EXPECT_EQ(names, (QStringList{" ", "销售订单", "预开账单", "销售退货", "销售出仓"}));

    ClientDataSet& line = dm.cdsItem;
    line.SetRecNo(3);
    line.Edit();
    line.FieldByName(QStringLiteral("BaseType")).SetAsInteger(8101);
    ExpectLines(dm, {{3, "BaseType", "8101"}, {3, "BaseEntry", ""}, {3, "BaseRef", ""}, {3, "WaitQty", ""}});
    line.SetRecNo(3);
    PartLineRules::EnsureEdit(line);
    line.FieldByName(QStringLiteral("BaseRef")).SetAsString(QStringLiteral("SO81"));
    if (line.State() != platform::dsBrowse)
        line.Post();
    ExpectLines(dm, {{3, "BaseEntry", "81"}, {3, "BaseIt", "1"}, {3, "BaseRef", "SO81-1"}, {3, "Qty", "4"}});
    line.SetRecNo(3);
    PartLineRules::EnsureEdit(line);
    QString refusal;
    try {
        line.FieldByName(QStringLiteral("BaseRef")).SetAsString(QStringLiteral("SO83"));
    } catch (const platform::Error& e) {
        refusal = e.Message();
    }
    EXPECT_EQ(refusal, QStringLiteral("输入基础凭证参考号无效。"));
    if (line.State() != platform::dsBrowse)
        line.Post();
    ExpectLines(dm, {{3, "BaseEntry", "81"}, {3, "BaseRef", "SO81-1"}});

    // The BaseRef button: one of the customer's open lines of the item, in
    // single selection; the order line reported from production delivers 30.
    line.SetRecNo(3);
    QStringList listed;
    bool multi = true;
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelRefitForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelRefItForm&>(d);
                                         multi = picker.tvData->MultiSelect();
                                         ClientDataSet& rows = *picker.cdsData;
                                         for (rows.First(); !rows.Eof(); rows.Next())
                                             listed << rows.FieldByName(QStringLiteral("DocNum")).AsString();
                                         ASSERT_TRUE(rows.Locate(QStringLiteral("DocNum"), Variant(QStringLiteral("SO80"))));
                                         picker.Choose();
                                     }}};
        EXPECT_TRUE(dm.PickLineSource());
    }
    EXPECT_FALSE(multi);
    EXPECT_EQ(listed, (QStringList{"SO80", "SO81"}));
    ExpectLines(dm, {{3, "BaseEntry", "80"}, {3, "BaseIt", "1"}, {3, "Qty", "30"}});
    EXPECT_EQ(dm.LineCount(), 3);
}

// A taken line's unit changed from pieces to boxes of 10 converts its
// WaitQty of 120 pieces through the server into 12 boxes. When the server
// cannot convert it (the box row deleted by another user after the picker
// listed it) the unit change is refused and undone: the line keeps its
// unit, quantity and WaitQty, never mixing units.
TEST_P(SalDeliveryForm, UnitChangeConvertsTheWaitingQuantity)
{
    Execute(QStringLiteral(
        "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
        "UpdOpening, DlvStatus, DocCur) VALUES (84, 8101, 'SO84', '2026-03-05', 'AC', '正文', 9, 'C01', '华东贸易', 'N', 'N', "
        "'RMB')"));
    Execute(QStringLiteral(
        "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, FixPrice, Price, "
        "DiscPrcnt, ItTotal, ItTotalFC, TaxID, TaxPrcnt, ItStatus, FTCode, WHCode) VALUES "
        "(84, 1, 1, 1, 'A001', '螺钉', 'PC', '个', 120, 120, 1, 1, 0, 120, 120, 1, 13, 'N', '01', 'W1')"));
    auto form = NewForm();
    TSalDeliveryDM& dm = form->DM();
    ChooseCustomer(dm);
    ASSERT_TRUE(TakeOver(dm, Order, 0));
    ASSERT_EQ(dm.LineCount(), 4);
    dm.cdsItem.SetRecNo(4);
    ASSERT_EQ(Line(dm, 4, "WaitQty"), QStringLiteral("120"));
    const auto pickBox = [&](bool deletedMeanwhile) {
        dm.cdsItem.SetRecNo(4);
        tallytest::ModalSteps steps{{QStringLiteral("SelPartUnitForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelPartUnitForm&>(d);
                                         ASSERT_TRUE(picker.cdsData->Locate(QStringLiteral("UMCode"), Variant(QStringLiteral("BOX"))));
                                         if (deletedMeanwhile)
                                             Execute(QStringLiteral("DELETE FROM T0100046 WHERE PartID = 1 AND UMCode = 'BOX'"));
                                         picker.Choose();
                                     }}};
        QString refusal;
        try {
            dm.ChangeLineUnit();
        } catch (const platform::Error& e) {
            refusal = e.Message();
        }
        EXPECT_TRUE(steps.Finished());
        return refusal;
    };
    EXPECT_EQ(pickBox(true), QStringLiteral("存货［1］没有计量单位“PC”的换算关系。"));
    if (dm.cdsItem.State() != platform::dsBrowse)
        dm.cdsItem.Post();
    ExpectLines(dm, {{4, "UMCode", "PC"}, {4, "Qty", "120"}, {4, "WaitQty", "120"}});
    Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                           "VALUES (1, 1, 'BOX', '箱', 'Q', 1, 10, 'PC', 'Q', 10)"));
    EXPECT_EQ(pickBox(false), QString());
    if (dm.cdsItem.State() != platform::dsBrowse)
        dm.cdsItem.Post();
    ExpectLines(dm, {{4, "UMCode", "BOX"}, {4, "WaitQty", "12"}});
}

// "复制产品入库单": unchecked, every line of receipt 70 is offered and taken
// without any reference at the receipt's quantity and pack rate. With
// "仅显示未清销售订单" checked only the line made for customer 9's open order
// line 80/1 is offered (not a line without an order, one for customer 10's
// order, one for a wholly delivered order line); taken, it replaces the
// lines, refers to the order line, waits for its open 50 and delivers the
// receipt's 12 at the order's price; the remark stays. Approved, the
// order line is 12 lower.
TEST_P(SalDeliveryForm, FinishedGoodsReceipts)
{
    Execute(QStringLiteral("INSERT INTO T0351700 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES "
                           "(70, 3517, 'PI70', '2026-03-06', 'AC')"));
    Execute(QStringLiteral(
        "INSERT INTO T0351720 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, Price, ItTotal, FreeTxt, "
        "OrdEntry, OrdIt, OrdRef, OrdDate, PackUMRate, FTCode, WHCode) VALUES "
        "(70, 1, 1, 2, 'A002', '螺母', 'PC', '个', 12, 1.5, 18, '第一批', 80, 1, 'SO80-1', '2026-03-01', 1, '01', 'W1'), "
        "(70, 2, 2, 3, 'A003', '垫圈', 'PC', '个', 4, 1, 4, NULL, NULL, NULL, NULL, NULL, 2, '01', 'W1'), "
        "(70, 3, 3, 2, 'A002', '螺母', 'PC', '个', 9, 1.5, 13.5, NULL, 83, 1, 'SO83-1', '2026-03-03', 1, '01', 'W1'), "
        "(70, 4, 4, 3, 'A003', '垫圈', 'PC', '个', 7, 1, 7, NULL, 82, 1, 'SO82-1', '2026-03-03', 1, '01', 'W1')"));
    auto form = NewForm();
    ASSERT_TRUE(form->findChild<QWidget*>(QStringLiteral("btnProductionIntake")));
    TSalDeliveryDM& dm = form->DM();
    ChooseCustomer(dm);
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("手工"));
    const auto copy = [&dm](bool onlyOrders, QStringList& offered) {
        tallytest::ModalSteps steps{{QStringLiteral("SelWoitForm"), [onlyOrders, &offered](QDialog& d) {
                                         auto& picker = static_cast<TSelWoitForm&>(d);
                                         EXPECT_TRUE(picker.ckSalOrder->isChecked());
                                         EXPECT_EQ(picker.lbPartner->text(), QStringLiteral("华东贸易"));
                                         EXPECT_EQ(picker.tvData->FindColumn(QStringLiteral("tvDataQty"))->Caption(),
                                                   QStringLiteral("入库数量"));
                                         if (!onlyOrders)
                                             picker.ckSalOrder->click();
                                         for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                                             offered << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString() + u'/' +
                                                            picker.cdsData->FieldByName(QStringLiteral("ItNum")).AsString();
                                         picker.grab().save(QDir::current().filePath(
                                             onlyOrders ? QStringLiteral("SalDeliverySelWoitForm.png")
                                                        : QStringLiteral("SalDeliverySelWoitFormAll.png")));
                                         picker.Choose();
                                     }}};
        return dm.CopyFinishedGoodsReceipts();
    };
    QStringList offered;
    ASSERT_TRUE(copy(false, offered));
    EXPECT_EQ(offered, (QStringList{"PI70/1", "PI70/2", "PI70/3", "PI70/4"}));
    ASSERT_EQ(dm.LineCount(), 4);
    ExpectLines(dm, {{1, "BaseType", ""},  {1, "BaseEntry", ""}, {1, "WaitQty", ""},    {1, "OrdEntry", ""}, {1, "Qty", "12"},
                     {2, "PartCode", "A003"}, {2, "Qty", "4"},  {2, "OpenQty", "4"},  {2, "PackUMRate", "2"}, {2, "PackQty", "2"},
                     {3, "Qty", "9"},      {4, "Qty", "7"},      {4, "OrdRef", ""}});

    // The picker is kept: its box is checked again for this use; the lines
    // are replaced.
    offered.clear();
    dm.ReceiptPicker()->ckSalOrder->setChecked(true);
    ASSERT_TRUE(copy(true, offered));
    EXPECT_EQ(offered, (QStringList{"PI70/1"}));
    ASSERT_EQ(dm.LineCount(), 1);
    ExpectLines(dm, {{1, "PartCode", "A002"}, {1, "BaseType", "8101"},  {1, "BaseEntry", "80"},   {1, "BaseIt", "1"},
                     {1, "BaseRef", "SO80-1"}, {1, "OrdEntry", "80"},    {1, "OrdRef", "SO80-1"}, {1, "WaitQty", "50"},
                     {1, "Qty", "12"},         {1, "OpenQty", "12"},     {1, "Price", "5"},       {1, "ItTotalFC", "60"}});
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("Remark")).AsString(), QStringLiteral("手工"));

    // Approved, the delivery lowers the order line it refers to.
    FillRequiredHeader(dm);
    {
        billtest::Warnings w;
        form->Save();
        ASSERT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString() << dm.ValidationText.toStdString();
    }
    {
        billtest::Warnings w;
        w.Answer({1});
        form->Audit();
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0810120 WHERE DocEntry = 80 AND DocIt = 1")).ToDouble(), 38);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DeliveryQty FROM T0810120 WHERE DocEntry = 80 AND DocIt = 1")).ToDouble(), 12);
}

// The progress boxes follow UpdOpening and WHOpening.
TEST_P(SalDeliveryForm, ProgressBoxes)
{
    auto form = NewForm();
    TSalDeliveryDM& dm = form->DM();
    const struct {
        const char* state;
        bool checked;
        const char* invoiced;
        const char* issued;
    } states[] = {{"Y", true, "部分开票", "已部分出仓"}, {"C", true, "完成开票", "完成出仓"},
                  {"0", false, "完成开票", "完成出仓"},   {"N", false, "完成开票", "完成出仓"}};
    for (const auto& s : states) {
        dm.cdsEntry.Edit();
        dm.cdsEntry.FieldByName(QStringLiteral("UpdOpening")).SetAsString(QLatin1String(s.state));
        dm.cdsEntry.FieldByName(QStringLiteral("WHOpening")).SetAsString(QLatin1String(s.state));
        form->UpdateState();
        EXPECT_EQ(form->ckInvoStatus->isChecked(), s.checked) << s.state;
        EXPECT_EQ(form->ckInvoStatus->text(), QString::fromUtf8(s.invoiced)) << s.state;
        EXPECT_EQ(form->ckWHOpening->text(), QString::fromUtf8(s.issued)) << s.state;
    }
}

// A whole delivery from the shell: SPDC opens the plug-in's form on a new
// delivery; order 80's lines are taken, the delivery saved (no open amount
// yet) and approved: the open amount is the total, the order lines are
// lowered and the order part delivered; cancel and close leave it as it is.
TEST_P(SalDeliveryForm, FullCycleOpenedBySPDC)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("SPDC"), QStringLiteral("salesshipping.dll"),
                                         QStringLiteral("TSalDeliveryCForm")};
    const int handle = env->Open(QStringLiteral("SPDC"), 0, QStringLiteral("C"), QString(), Variant());
    ASSERT_GT(handle, 0);
    auto* form = static_cast<TSalDeliveryCForm*>(env->Form(handle));
    ASSERT_TRUE(form);
    ASSERT_EQ(form->metaObject()->className(), QByteArray("TSalDeliveryCForm"));
    EXPECT_EQ(form->GetTitle(), QStringLiteral("销售发货单"));
    TSalDeliveryDM& dm = form->DM();
    ChooseCustomer(dm);
    ASSERT_TRUE(TakeOver(dm, Order, 0));
    dm.cdsItem.SetRecNo(3);
    dm.DeleteLine();
    ASSERT_EQ(dm.LineCount(), 2);
    FillRequiredHeader(dm);
    {
        billtest::Warnings w;
        form->Save();
        ASSERT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString() << dm.ValidationText.toStdString();
    }
    const int entry = dm.CurrentEntry();
    const auto stored = [&](const QString& sql) {
        return QString::number(Stored(sql.contains(QLatin1String("%1")) ? sql.arg(entry) : sql).ToString().toDouble());
    };
    EXPECT_EQ(stored(QStringLiteral("SELECT COALESCE(OpenDlvBalance, 0) FROM T0810200 WHERE DocEntry = %1")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0810120 WHERE DocEntry = 80 AND DocIt = 1")).ToDouble(), 50);
    {
        billtest::Warnings w;
        w.Answer({1});
        form->Audit();
        ASSERT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810200 WHERE DocEntry = %1").arg(entry)).ToString(),
                  QStringLiteral("AC"))
            << w.texts.join(u'|').toStdString();
    }
    form->grab().save(QDir::current().filePath(QStringLiteral("SalDeliveryCForm.png")));
    const struct {
        QString sql;
        const char* expected;
    } checks[] = {
        {QStringLiteral("SELECT OpenQty FROM T0810120 WHERE DocEntry = 80 AND DocIt = 1"), "20"},
        {QStringLiteral("SELECT DeliveryQty FROM T0810120 WHERE DocEntry = 80 AND DocIt = 1"), "30"},
        {QStringLiteral("SELECT OpenQty FROM T0810120 WHERE DocEntry = 80 AND DocIt = 2"), "0"},
        {QStringLiteral("SELECT OpenQty FROM T0810120 WHERE DocEntry = 81 AND DocIt = 1"), "4"},
        {QStringLiteral("SELECT CASE WHEN OpenDlvBalance = DocTotal AND DocTotal > 0 THEN 1 ELSE 0 END FROM T0810200 "
                        "WHERE DocEntry = %1"),
         "1"},
        {QStringLiteral("SELECT COUNT(*) FROM T0810220 WHERE DocEntry = %1 AND BaseEntry = 80"), "2"},
    };
    for (const auto& c : checks)
        EXPECT_EQ(stored(c.sql), QLatin1String(c.expected)) << c.sql.toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DlvStatus FROM T0810100 WHERE DocEntry = 80")).ToString(), QStringLiteral("Y"));
    dm.CancelDocument();
    dm.CloseDocument();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810200 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("AC"));
    EXPECT_EQ(env->Library(QStringLiteral("SPDC")).Plugin().CloseForm(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SalDeliveryForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
