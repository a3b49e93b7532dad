// The sales order on a logged-in shell of the in-process server, on both
// backends: the defaults of a new order; the copy from quotations (only the
// customer's approved quotations of the order's office and organisation or
// none, only their lines in state "N" or "Y", 3 x 3.333333 giving 10.00,
// the remark); the line checks and DlvExValue; the minimum price only
// while approving; the order change (locked lines not deleted, nothing
// inserted before them, their item kept, cancelled and opened again, "C"
// untouched, a new line not cancellable); the close guards and restore;
// and a whole order opened by its module code SPOC.

#include "controls/widgets/QXCtrls.h"
#include "modules/salesbookings/tests/OrderFixture.h"
#include "platform/core/Errors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::Variant;

using SalOrder = salordertest::Fixture;

TEST_P(SalOrder, NewOrderDefaults)
{
    auto form = NewForm();
    TSalOrderDM& dm = form->DM();
    const struct {
        const char* field;
        const char* expected;
    } fields[] = {{"AdvanRat", "0"},   {"Advance", "0"},    {"AdvanceFC", "0"},  {"DlvExValue", "0"},
                  {"ToPurchase", "0"}, {"UpdOpening", "0"}, {"DlvStatus", "0"}, {"InvoStatus", "0"},
                  {"OutOpening", "0"}, {"ObjType", "8101"}};
    for (const auto& f : fields)
        EXPECT_EQ(billtest::FieldText(dm.cdsEntry, f.field), QLatin1String(f.expected)) << f.field;
    const QString today = dm.cdsEntry.FieldByName(QStringLiteral("DlvDate")).Value().ToDateTime().Date().toString(Qt::ISODate);
    EXPECT_EQ(today, QXDllExport::GetSysDate().Date().toString(Qt::ISODate));
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("ValidFrom")).Value().ToDateTime().Date().toString(Qt::ISODate), today);
    EXPECT_EQ(form->GetTitle(), QStringLiteral("销售订单"));
    // A draft is not changed as an order: it is edited.
    form->UpdateState();
    EXPECT_FALSE(form->btnChange->isEnabled());
    EXPECT_TRUE(form->btnImport->isEnabled());
}

// Only Q90 qualifies; of its lines the open ("N") and partly taken ("Y")
// ones; 3 x 3.333333 makes 10.00; the reference, requested date and
// remark follow.
TEST_P(SalOrder, CopyFromApprovedQuotations)
{
    auto form = NewForm();
    TSalOrderDM& dm = form->DM();
    ChooseCustomer(dm);
    EXPECT_EQ(dm.QuotationCondition(),
              QStringLiteral("CustomerID = 9 AND DocStatus ='AC' AND (OGCode IS NULL OR OGCode = '') AND SOCode = 'S2'"));
    QStringList offered;
    QStringList listed;
    ASSERT_TRUE(CopyAll(dm, &offered, &listed));
    EXPECT_EQ(offered, (QStringList{"Q90"}));
    EXPECT_EQ(listed, (QStringList{"Q90/N", "Q90/Y"}));
    ASSERT_EQ(dm.LineCount(), 2);
    const struct {
        int row;
        const char* field;
        const char* expected;
    } lines[] = {{1, "Qty", "3"},           {1, "Price", "3.33"}, {1, "ItTotalFC", "10"},
                 {1, "BaseType", "8105"},   {1, "BaseEntry", "90"},   {1, "BaseIt", "1"},
                 {1, "BaseRef", "Q90-1"},   {2, "Qty", "4"},          {2, "ItTotalFC", "8"},
                 {2, "BaseIt", "2"}};
    for (const auto& l : lines)
        EXPECT_EQ(Line(dm, l.row, l.field), QLatin1String(l.expected)) << l.row << ' ' << l.field;
    dm.cdsItem.SetRecNo(1);
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("ItReqDate")).Value().ToDateTime().Date(), QDate(2026, 3, 15));
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "NetTotalFC"), QStringLiteral("18"));
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("Remark")).AsString(), QStringLiteral("基于 销售报价单 Q90, "));

    // A cancelled document picker changes nothing.
    tallytest::ModalSteps cancel{{QStringLiteral("SelRefdocForm"), [](QDialog& d) { d.reject(); }}};
    EXPECT_FALSE(dm.CopyFromQuotations());
    EXPECT_EQ(dm.LineCount(), 2);
}

// The line picker's rate choice: " 导入汇率" (the default) keeps the
// quotation line's rate, " 使用当前汇率" takes the order's rate.
TEST_P(SalOrder, TheLinePickersRateChoice)
{
    Execute(QStringLiteral("UPDATE T0810520 SET ExchRate = 1.25 WHERE DocEntry = 90"));
    for (const bool currentRate : {false, true}) {
        SCOPED_TRACE(currentRate);
        auto form = NewForm();
        TSalOrderDM& dm = form->DM();
        ChooseCustomer(dm);
        const QString orderRate = billtest::FieldText(dm.cdsEntry, "DocRate");
        ASSERT_TRUE(CopyAll(dm, nullptr, nullptr, currentRate));
        ASSERT_EQ(dm.LineCount(), 2);
        for (int row : {1, 2})
            EXPECT_EQ(Line(dm, row, "ExchRate"), currentRate ? orderRate : QStringLiteral("1.25")) << row;
    }
}

// The line checks in order, and the largest day difference of the lines
// into DlvExValue (0 when no line lies later than DlvDate).
TEST_P(SalOrder, LineChecksAndTheLatestRequestedDay)
{
    auto form = NewForm();
    TSalOrderDM& dm = form->DM();
    ChooseCustomer(dm);
    ASSERT_TRUE(CopyAll(dm));
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("DlvDate")).SetValue(Variant(QStringLiteral("2026-03-10")));
    dm.cdsEntry.Post();
    const Variant null = Variant::Null();
    const struct {
        Variant req1, ship1, req2;
        const char* text;
        int latest;
    } cases[] = {
        {Variant(QStringLiteral("2026-03-13")), null, Variant(QStringLiteral("2026-03-20")), "", 10},
        {Variant(QStringLiteral("2026-03-13")), null, Variant(QStringLiteral("2026-03-15")), "", 5},
        {Variant(QStringLiteral("2026-03-10")), null, Variant(QStringLiteral("2026-03-10")), "", 0},
        {Variant(QStringLiteral("2026-03-13")), Variant(QStringLiteral("2026-03-14")), null, "装运日期不能大于交货日期！", -1},
        {Variant(QStringLiteral("2026-03-09")), null, null, "无效交货日期！", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.req1.ToString().toStdString() + " " + c.req2.ToString().toStdString());
        SetLine(dm, 1, {{"ItReqDate", c.req1}, {"ShipDate", c.ship1}});
        SetLine(dm, 2, {{"ItReqDate", c.req2}});
        dm.ValidationText.clear();
        const bool valid = dm.ValidateDocument();
        EXPECT_EQ(dm.ValidationText, QString::fromUtf8(c.text));
        EXPECT_EQ(valid, c.latest >= 0);
        if (c.latest >= 0) {
            EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "DlvExValue"), QString::number(c.latest));
        }
    }
    SetLine(dm, 1, {{"ShipDate", null}, {"ItReqDate", null}});
    SetLine(dm, 2, {{"ItTotalFC", Variant(0)}});
    EXPECT_FALSE(dm.ValidateDocument());
    EXPECT_EQ(dm.ValidationText, QStringLiteral("无效行总计"));

    // Entering a requested date only raises DlvExValue.
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("DlvExValue")).SetAsInteger(4);
    dm.cdsEntry.Post();
    dm.ItReqDateChanged(Variant(QStringLiteral("2026-03-12")));
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "DlvExValue"), QStringLiteral("4"));
    dm.ItReqDateChanged(Variant(QStringLiteral("2026-03-17")));
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "DlvExValue"), QStringLiteral("7"));
}

// The minimum price: checked only while approving, with CTRPRICE and the
// sales option OrderTag both on, for lines under price control.
TEST_P(SalOrder, MinimumPriceOnlyWhileApprovingWithOrderTag)
{
    const QString refusal = QStringLiteral("价格限制：第1行螺母存货的销售价格小于最低限制销售价。");
    Execute(QStringLiteral("UPDATE T0010010 SET CTRPRICE = 1 WHERE UserName = '%1'").arg(tallytest::PluginFixture::User));
    Relogin();
    for (const bool orderTag : {true, false}) {
        SCOPED_TRACE(orderTag);
        Execute(QStringLiteral("UPDATE T0001002 SET OrderTag = %1").arg(orderTag ? 1 : 0));
        env->shell->ReopenListDataSet(QStringLiteral("CDS_InitSalValue"));
        auto form = NewForm();
        TSalOrderDM& dm = form->DM();
        ChooseCustomer(dm);
        ASSERT_TRUE(CopyAll(dm));
        SetLine(dm, 1, {{"SalPricePol", Variant(true)}, {"SalPricLimit", Variant(5)}});
        FillHeader(dm);
        // Outside the approval the price passes.
        EXPECT_TRUE(dm.ValidateDocument()) << dm.ValidationText.toStdString();
        billtest::Warnings w;
        w.Answer({1});
        try {
            form->Audit();
        } catch (const platform::Error& e) {
            w.texts << e.Message();
        }
        EXPECT_EQ(w.texts.join(u'|').contains(refusal), orderTag) << w.texts.join(u'|').toStdString();
        EXPECT_EQ(dm.DocState() == 3, !orderTag);
    }
}

// Change mode: the locked lines stay (no delete, no insert before them,
// no other item), a locked line is cancelled after the question and opened
// again without one, a completed line and a line added after the change
// began are left alone; opening the order again ends it.
TEST_P(SalOrder, OrderChangeGuardsTheLockedLines)
{
    auto form = ApprovedOrder();
    TSalOrderDM& dm = form->DM();
    ASSERT_EQ(dm.DocState(), 3);
    ASSERT_EQ(dm.LineCount(), 3);
    EXPECT_TRUE(form->btnChange->isEnabled());
    // The change writes the customer's balance (its open invoices) into the
    // header's CDocBalance.
    Execute(QStringLiteral("INSERT INTO T0810300 (DocEntry, DocNum, DocDate, DocStatus, CustomerID, DocBalance) "
                           "VALUES (95, 'SI95', '2026-03-01', 'AC', 9, 120.5)"));
    form->BeginOrderChange();
    ASSERT_TRUE(dm.Amendment);
    EXPECT_EQ(dm.ApprovedLines, 3);
    EXPECT_EQ(platform::Decimal::FromString(billtest::FieldText(dm.cdsEntry, "CDocBalance")), platform::Decimal::FromString(u"120.5"));
    EXPECT_EQ(dm.DocState(), 1);
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "DocStatus"), QStringLiteral("AC"));
    EXPECT_FALSE(form->btnChange->isEnabled());

    dm.cdsItem.SetRecNo(2);
    const struct {
        std::function<void()> step;
        const char* text;
    } refusals[] = {
        {[&dm] { dm.DeleteLine(); }, "变更凭证不可以删除已审核行！"},
        {[&dm] { dm.InsertLine(); }, "不可以在变更凭证原行数前插入行！"},
        {[&form] {
             struct Picker : TSalOrderCForm {
                 using TSalOrderCForm::PickLineItems;
             };
             static_cast<Picker&>(*form).PickLineItems();
         },
         "订单变更不可以改变此存货编码。"},
    };
    for (const auto& r : refusals) {
        dm.cdsItem.SetRecNo(2);
        try {
            r.step();
            ADD_FAILURE() << "not refused: " << r.text;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(r.text));
        }
    }
    Variant code{QStringLiteral("A001")};
    QString text;
    bool error = false;
    dm.cdsItem.SetRecNo(2);
    dm.PartCodeEntered(code, text, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, QStringLiteral("订单变更不可以改变存货编码。"));
    EXPECT_EQ(dm.LineCount(), 3);

    billtest::Warnings w;
    w.Answer({1});
    dm.cdsItem.SetRecNo(2);
    dm.CancelLine();
    EXPECT_EQ(Line(dm, 2, "ItStatus"), QStringLiteral("A"));
    EXPECT_EQ(w.texts.join(u'|'), QStringLiteral("question:确认撤销第2行垫圈存货？"));
    EXPECT_EQ(TSalOrderCForm::LineColourKind(Variant(5), Variant(0)), 2);
    dm.cdsItem.SetRecNo(2);
    dm.CancelLine();
    EXPECT_EQ(Line(dm, 2, "ItStatus"), QStringLiteral("N"));
    dm.cdsItem.SetRecNo(3);
    dm.CancelLine();
    EXPECT_EQ(Line(dm, 3, "ItStatus"), QStringLiteral("C"));
    EXPECT_EQ(w.texts.size(), 1);

    // A line added after the change began is not locked.
    dm.cdsItem.SetRecNo(dm.LineCount() + 1);
    dm.AddItemLine(2);
    ASSERT_EQ(dm.LineCount(), 4);
    dm.cdsItem.SetRecNo(4);
    EXPECT_FALSE(dm.CurrentLineLocked());
    const QString before = Line(dm, 4, "ItStatus");
    dm.cdsItem.SetRecNo(4);
    dm.CancelLine();
    EXPECT_EQ(Line(dm, 4, "ItStatus"), before);

    dm.OpenDocument(70);
    EXPECT_FALSE(dm.Amendment);
    EXPECT_EQ(dm.DocState(), 3);
}

// Saving a change: the approval runs P0810106 and P0810107 around the
// save, the cancelled line is stored "A" with nothing open; a change the
// server refuses (Qty below what was delivered) leaves the stored order as
// it was, in the same save.
TEST_P(SalOrder, ChangeSavedBetweenTheServersBracket)
{
    {
        auto form = ApprovedOrder();
        // Line 2 was delivered 3 of its 5.
        Execute(QStringLiteral("UPDATE T0810120 SET DeliveryQty = 3, OpenQty = 2 WHERE DocEntry = 70 AND DocIt = 2"));
        TSalOrderDM& dm = form->DM();
        dm.OpenDocument(70);
        form->BeginOrderChange();
        ASSERT_TRUE(dm.Amendment);
        billtest::Warnings w;
        w.Answer({1, 1});
        dm.cdsItem.SetRecNo(1);
        dm.CancelLine();
        form->Audit();
        EXPECT_FALSE(dm.Amendment) << w.texts.join(u'|').toStdString();
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT ItStatus FROM T0810120 WHERE DocEntry = 70 AND DocIt = 1")).ToString(),
              QStringLiteral("A"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0810120 WHERE DocEntry = 70 AND DocIt = 1")).ToDouble(), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810100 WHERE DocEntry = 70")).ToString(), QStringLiteral("AC"));

    auto form = NewForm();
    TSalOrderDM& dm = form->DM();
    dm.OpenDocument(70);
    form->BeginOrderChange();
    ASSERT_TRUE(dm.Amendment);
    // Past the form's own quantity rule, as another client could send it.
    SetLine(dm, 2, {{"Qty", Variant(1)}, {"ItTotalFC", Variant(2)}, {"ItTotal", Variant(2)}});
    billtest::Warnings w;
    w.Answer({1});
    try {
        form->Audit();
    } catch (const platform::Error& e) {
        w.texts << e.Message();
    }
    EXPECT_TRUE(w.texts.join(u'|').contains(QStringLiteral("不能变更"))) << w.texts.join(u'|').toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT Qty FROM T0810120 WHERE DocEntry = 70 AND DocIt = 2")).ToDouble(), 5);
    EXPECT_EQ(Stored(QStringLiteral("SELECT ItStatus FROM T0810120 WHERE DocEntry = 70 AND DocIt = 1")).ToString(),
              QStringLiteral("A"));
}

// The order's required fields in their order: with everything filled,
// each one left empty stops the save with its warning on its page (the
// promised date last); all filled without a line, the item word's message.
TEST_P(SalOrder, CanSaveChecksTheHeaderInOrder)
{
    auto form = NewForm();
    form->show();
    std::vector<salestest::RequiredCase> cases = salestest::CommonRequiredCases(*form);
    cases.push_back({"DlvDate", Variant(QStringLiteral("2026-03-20")), "需要输入承诺日期。", nullptr});
    salestest::RequiredFieldsCheck check(*form, cases);
    check.EachLeftEmptyInTurn();
    check.FillAll();
    EXPECT_EQ(check.Refusal(), QStringLiteral("information:凭证没有输入存货行。"));
    EXPECT_EQ(form->pcPage->currentWidget(), form->tsGeneral);
}

// "附加费用" on the sales frame opens the trade base's fee dialog on the
// sales side: without a customer the information only; a fee of 10 at 13 %
// goes into FeeSumFC and, as the header computes tax, 1.30 into TaxSumFC;
// "W" puts it on the last line; the order is stored with its fee line. An
// approved order shows the dialog read only and keeps its fees.
TEST_P(SalOrder, FeesThroughTheFrameButton)
{
    Execute(QStringLiteral("INSERT INTO T0100047 (ExpnsID, ExpnsCode, ExpnsName) VALUES (1, 'F01', '运费'), "
                           "(2, 'F02', '保险费')"));
    auto form = NewForm();
    TSalOrderDM& dm = form->DM();
    {
        billtest::Warnings w;
        form->btnFeeSum->Click();
        EXPECT_EQ(w.texts.join(u'|'), QStringLiteral("information:请选择客户！"));
    }
    ChooseCustomer(dm);
    ASSERT_TRUE(CopyAll(dm));
    const platform::Decimal taxBefore = PartLineRules::Value(dm.cdsEntry, "TaxSumFC");
    QString kind;
    bool readOnly = true;
    tallytest::ModalSteps steps{{QStringLiteral("EntryFeeForm"), [&](QDialog& d) {
                                     auto& fees = static_cast<TEntryFeeForm&>(d);
                                     kind = fees.Kind;
                                     readOnly = fees.IsReadOnly();
                                     doctest::EnterFirstFee(fees, "10", 1, "W");
                                 }}};
    form->btnFeeSum->Click();
    EXPECT_EQ(kind, QStringLiteral("S"));
    EXPECT_FALSE(readOnly);
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "FeeSumFC"), QStringLiteral("10"));
    EXPECT_EQ((PartLineRules::Value(dm.cdsEntry, "TaxSumFC") - taxBefore).ToString(), QStringLiteral("1.3"));
    EXPECT_EQ(Line(dm, 1, "DistrbSumFC") + u'/' + Line(dm, 2, "DistrbSumFC"), QStringLiteral("0/10"));
    FillHeader(dm);
    {
        billtest::Warnings w;
        form->Save();
        ASSERT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString();
    }
    const QString stored = QStringLiteral("SELECT COUNT(*) FROM T0810130 WHERE DocEntry = %1 AND ExpnsID = 1 AND LineTotalFC = 10")
                               .arg(dm.CurrentEntry());
    EXPECT_EQ(Stored(stored).ToInt(), 1);

    auto approved = ApprovedOrder();
    readOnly = false;
    tallytest::ModalSteps again{{QStringLiteral("EntryFeeForm"), [&](QDialog& d) {
                                     auto& fees = static_cast<TEntryFeeForm&>(d);
                                     readOnly = fees.IsReadOnly();
                                     fees.btnOkClick();
                                 }}};
    approved->btnFeeSum->Click();
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(billtest::FieldText(approved->DM().cdsEntry, "FeeSumFC"), QString());
}

// The frame on an approved order: the line grid is the form's view (not
// the summary) and read only; the header's text editors read only as the
// form base's editors in edit mode 2, a draft's writable; the line
// display mode named "默认"; the supplier part number column beside the
// customer's, and the quotation line picker's quantity captioned "数量"
// though the order's own column reads "未清数量".
TEST_P(SalOrder, FrameLooksOfAnApprovedOrder)
{
    auto draft = NewForm();
    // The line grid is the form's grid view, not the summary.
    EXPECT_EQ(draft->ItemView(), draft->tvItem);
    EXPECT_FALSE(draft->edPONum->ReadOnly());
    EXPECT_FALSE(draft->edLinkPhone->ReadOnly());
    EXPECT_EQ(draft->edItShowOnly->DisplayText(), QStringLiteral("默认"));
    const platform::ui::GridColumn* customerPart = draft->tvItem->ColumnByFieldName(QStringLiteral("VendeeNum"));
    const platform::ui::GridColumn* supplierPart = draft->tvItem->ColumnByFieldName(QStringLiteral("VendorNum"));
    ASSERT_TRUE(customerPart && supplierPart);
    EXPECT_EQ(supplierPart->Caption(), QStringLiteral("供应商货号"));
    EXPECT_EQ(supplierPart->Index(), customerPart->Index() + 1);
    EXPECT_FALSE(supplierPart->ReadOnly());

    TSalOrderDM& dm = draft->DM();
    ChooseCustomer(dm);
    QString caption;
    tallytest::ModalSteps steps{
        {QStringLiteral("SelRefdocForm"),
         [](QDialog& d) {
             auto& picker = static_cast<TSelRefDocForm&>(d);
             picker.tvData->SelectAllRows();
             picker.Choose();
         }},
        {QStringLiteral("SelRefitForm"), [&caption](QDialog& d) {
             auto& picker = static_cast<TSelRefItForm&>(d);
             caption = picker.colQty->Caption();
             picker.reject();
         }}};
    dm.CopyFromQuotations();
    EXPECT_EQ(draft->tvItem->ColumnByFieldName(QStringLiteral("OpenQty"))->Caption(), QStringLiteral("未清数量"));
    EXPECT_EQ(caption, QStringLiteral("数量"));

    auto approved = ApprovedOrder();
    EXPECT_EQ(approved->EditMode(), 2);
    for (platform::ui::CustomEdit* edit : std::initializer_list<platform::ui::CustomEdit*>{
             approved->edPONum, approved->edLinkPhone, approved->edRemark, approved->edSp, approved->edReqDate}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_TRUE(edit->ReadOnly());
    }
    EXPECT_EQ(approved->edItShowOnly->DisplayText(), QStringLiteral("默认"));
    EXPECT_FALSE(approved->edItShowOnly->ReadOnly());
    EXPECT_FALSE(approved->tvItem->Editing());
    approved->resize(1200, 700);
    approved->grab().save(QDir::current().filePath(QStringLiteral("SalOrderApproved.png")));
    // The order change edits the header again.
    approved->BeginOrderChange();
    EXPECT_FALSE(approved->edPONum->ReadOnly());
    EXPECT_TRUE(approved->tvItem->Editing());
}

// Closing: open prepayment, then open direct-ship delivery refuse it with
// their warnings; restore does nothing.
TEST_P(SalOrder, CloseGuardsAndNoRestore)
{
    const struct {
        const char* balances;
        const char* warning;
    } cases[] = {{"5, 0", "销售订单存在未清预付款，不可以关闭此订单。"},
                 {"5, 3", "销售订单存在未清预付款，不可以关闭此订单。"},
                 {"0, 3", "销售订单存在未清直运发货，不可以关闭此订单。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balances);
        Execute(QStringLiteral("DELETE FROM T0810120 WHERE DocEntry = 70"));
        Execute(QStringLiteral("DELETE FROM T0810100 WHERE DocEntry = 70"));
        auto form = ApprovedOrder(QLatin1String(c.balances));
        billtest::Warnings w;
        form->DM().CloseDocument();
        EXPECT_EQ(w.texts.join(u'|'), QStringLiteral("warning:") + QString::fromUtf8(c.warning));
        EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810100 WHERE DocEntry = 70")).ToString(), QStringLiteral("AC"));
        form->DM().RestoreDocument();
        EXPECT_EQ(w.texts.size(), 1);
    }
}

// A whole order from the shell: SPOC opens the plug-in's form on a new
// order; the quotation's lines are taken, the order saved and approved.
TEST_P(SalOrder, FullCycleOpenedBySPOC)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("SPOC"), QStringLiteral("salesbookings.dll"),
                                         QStringLiteral("TSalOrderCForm")};
    const int handle = env->Open(QStringLiteral("SPOC"), 0, QStringLiteral("C"), QString(), Variant());
    ASSERT_GT(handle, 0);
    QWidget* widget = env->Form(handle);
    ASSERT_TRUE(widget);
    ASSERT_EQ(widget->metaObject()->className(), QByteArray("TSalOrderCForm"));
    auto* form = static_cast<TSalOrderCForm*>(widget);
    TSalOrderDM& dm = form->DM();
    ChooseCustomer(dm);
    ASSERT_TRUE(CopyAll(dm));
    FillHeader(dm);
    {
        billtest::Warnings w;
        form->Save();
        ASSERT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString() << dm.ValidationText.toStdString();
    }
    const int entry = dm.CurrentEntry();
    // An order keeps no balance of its own: later documents write it.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COALESCE(DocBalance, 0) FROM T0810100 WHERE DocEntry = %1").arg(entry)).ToDouble(), 0);
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "DocBalanceFC"), QString());
    form->resize(1200, 700);
    form->grab().save(QDir::current().filePath(QStringLiteral("SalOrderCForm.png")));
    {
        billtest::Warnings w;
        w.Answer({1});
        form->Audit();
        EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810100 WHERE DocEntry = %1").arg(entry)).ToString(),
                  QStringLiteral("AC"))
            << w.texts.join(u'|').toStdString();
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810120 WHERE DocEntry = %1").arg(entry)).ToInt(), 2);
    EXPECT_EQ(Stored(QStringLiteral("SELECT BaseEntry FROM T0810120 WHERE DocEntry = %1 AND DocIt = 1").arg(entry)).ToInt(), 90);
    EXPECT_EQ(env->Library(QStringLiteral("SPOC")).Plugin().CloseForm(handle), 0);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, SalOrder, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
