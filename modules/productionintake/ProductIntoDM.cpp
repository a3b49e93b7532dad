// TProductIntoDM: the receipt's kind, its pickers and the copying of plan
// and order lines into receipt lines.

#include "modules/productionintake/ProductIntoDM.h"

#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridView.h"

#include <QLineEdit>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

using EntryData::EnsureEdit;
using EntryData::PostIf;
using EntryData::SetIf;
const auto& Text = EntryData::TextOf;

// A plain function, so its address can be stored in the kind as MakeModule; code that knows only
// the kind can then create this module.
TProdBillDM* MakeReceipt(QObject* owner)
{
    return new TProductIntoDM(owner);
}

// Fills in what sets the receipt apart within the shared production code: its providers, captions
// and factory. TProductIntoDM hands the finished record to its base class.
ProductionKind MakeKind()
{
    ProductionKind k;
    k.objType = TProductIntoDM::ObjType;
    k.formName = QStringLiteral("ProductIntoMForm");
    k.title = QStringLiteral("产品入库单");
    k.headerProvider = QStringLiteral("QX_INVDocProductInto");
    k.lineProvider = QStringLiteral("QX_INVDocProductIntoIt");
    k.bearing = QStringLiteral("A");
    k.memo = QStringLiteral("产品入库");
    k.memoPiece = QStringLiteral("产品入库");
    k.costTag = "StandCost";
    k.listForWarehouse = QStringLiteral("仓库入库");
    k.listForDepartment = QStringLiteral("部门入库");
    k.freeTagCaption = QStringLiteral("按零成本入库");
    k.costTagCaption = QStringLiteral("按标准成本入库");
    k.dateCaption = QStringLiteral("入库日期");
    k.qtyCaption = QStringLiteral("数量");
    k.serialCaption = QStringLiteral("序列号串");
    k.namesLineStates = true;
    k.MakeModule = MakeReceipt;
    return k;
}

// The item columns that both pickers share. Each picker puts its own three columns in front and
// its dates, quantities and references behind; with 9 + 10 = 19 columns from here the plan picker
// has 32 and the order picker 33.
std::vector<MakeLinesKind::Column> ItemColumns()
{
    std::vector<MakeLinesKind::Column> c{{"PartCode", QStringLiteral("存货编码"), 90},
                                         {"MCName", QStringLiteral("分类"), 80, false},
                                         {"ItDesc", QStringLiteral("存货描述"), 150},
                                         {"Marque", QStringLiteral("规格型号"), 90},
                                         {"PackQty", QStringLiteral("支数"), 60},
                                         {"PackUMName", QStringLiteral("辅助单位"), 60, false},
                                         {"PackUMRate", QStringLiteral("每辅助单位数量"), 80, false},
                                         {"Qty", QStringLiteral("数量"), 70},
                                         {"UMName", QStringLiteral("计量单位"), 60, false}};
    static const char* const props[] = {"DefProp0", "DefProp1", "DefProp2", "DefProp3", "DefProp4",
                                        "DefProp5", "DefProp6", "DefProp7", "DefProp8", "DefProp9"};
    // The index links name and caption, so n = 3 adds DefProp3 captioned 属性 3. The loop bound must
    // match the length of props.
    for (int n = 0; n < 10; ++n)
        c.push_back({props[n], QStringLiteral("属性 %1").arg(n), 70, false});
    return c;
}

MakeLinesKind MakePlanLines()
{
    MakeLinesKind k;
    k.objectName = QStringLiteral("SelPlanItForm");
    k.title = QStringLiteral(" 主生产计划：待入库行");
    k.provider = QStringLiteral("QX_ApsMPS");
    k.order = QStringLiteral("DocNumIt");
    k.emptyWarning = QStringLiteral("必须选择计划存货。");
    // RowID is needed beyond display: TakeChosen finds the ticked rows again by this field.
    k.columns = {{"RowID", QStringLiteral("RowID"), 50, false},
                 {"DocNumIt", QStringLiteral("计划号"), 100},
                 {"DemDate", QStringLiteral("需求日期"), 80}};
    for (const MakeLinesKind::Column& c : ItemColumns())
        k.columns.push_back(c);
    // Class template deduction turns both literals into pointers, so the pairs have one type
    // although the texts differ in length. Without that the braced list could not be looped over.
    for (const auto& [field, caption] : {std::pair{"PlanEnd", u"完工日期"}, std::pair{"WorkPack", u"在制品支数"},
                                         std::pair{"WorkQty", u"在制品数量"}, std::pair{"CompPack", u"完工支数"},
                                         std::pair{"CompQty", u"完工数量"}, std::pair{"FreeTxt", u"自由文本"},
                                         std::pair{"DocDate", u"计划日期"}, std::pair{"CustCode", u"客户代码"},
                                         std::pair{"CustName", u"客户名称"}, std::pair{"BaseRef", u"销售订单"}})
        k.columns.push_back({field, QString::fromUtf16(caption), 80});
    using Match = TSelListForm::Match;
    // CustCode has to match in full and ItDesc may match anywhere in the text; the other fields
    // match from their beginning.
    k.search = {{QStringLiteral("DocNumIt"), Match::Begins}, {QStringLiteral("CustCode"), Match::Equals},
                {QStringLiteral("CustName"), Match::Begins}, {QStringLiteral("PartCode"), Match::Begins},
                {QStringLiteral("ItDesc"), Match::Contains}, {QStringLiteral("BaseRef"), Match::Begins}};
    // The option narrows the list to rows with WorkPack above zero. PlanOpenCondition itself does
    // not look at quantities, so without the option plan lines with nothing in progress are listed
    // too.
    k.optionCaption = QStringLiteral("仅显示存在在制品的计划行");
    k.optionCondition = QStringLiteral("WorkPack > 0");
    return k;
}

MakeLinesKind MakeOrderLines()
{
    MakeLinesKind k;
    k.objectName = QStringLiteral("SelOrderItForm");
    k.title = QStringLiteral(" 销售订单：待入库行");
    k.provider = QStringLiteral("QX_SALOrderList");
    k.order = QStringLiteral("DocDate DESC, DocNum");
    k.emptyWarning = QStringLiteral("必须选择订单存货。");
    k.columns = {{"RowID", QStringLiteral("RowID"), 50, false},
                 {"DocNum", QStringLiteral("订单编号"), 100},
                 {"ItReqDate", QStringLiteral("预定交货日"), 80}};
    for (const MakeLinesKind::Column& c : ItemColumns())
        k.columns.push_back(c);
    for (const auto& [field, caption] : {std::pair{"ShipDate", u"发运日期"}, std::pair{"MakePackQty", u"在制支数"},
                                         std::pair{"MakeQty", u"在制数量"}, std::pair{"FreeTxt", u"自由文本"},
                                         std::pair{"MakePackEnter", u"生产入库辅助数量"}, std::pair{"MakeEnter", u"生产入库"},
                                         std::pair{"DocDate", u"订单日期"}, std::pair{"CustCode", u"客户代码"},
                                         std::pair{"CustName", u"客户名称"}, std::pair{"TargetRef", u"目标凭证参考"},
                                         std::pair{"BaseRef", u"基础凭证参考"}})
        k.columns.push_back({field, QString::fromUtf16(caption), 80});
    k.optionCaption = QStringLiteral("显示全部未清存货");
    return k;
}

} // namespace

// The record is built on the first call and lives until the program ends, so callers may keep the
// reference. Building it on demand also avoids depending on the order in which static objects are
// set up.
const ProductionKind& ProductIntoKinds::Receipt()
{
    static const ProductionKind kind = MakeKind();
    return kind;
}

const MakeLinesKind& ProductIntoKinds::PlanLines()
{
    static const MakeLinesKind kind = MakePlanLines();
    return kind;
}

const MakeLinesKind& ProductIntoKinds::OrderLines()
{
    static const MakeLinesKind kind = MakeOrderLines();
    return kind;
}

// A line is open while a quantity remains after deliveries, returns and production. With Qty 100,
// DeliveryQty 30, ReturnQty 5, MakeQty 40 and MakeEnter 20 the rest is 15 and the line is offered;
// with MakeQty 55 it is 0 and the line drops out.
QString TProductIntoDM::OrderOpenCondition()
{
    return QStringLiteral("DocStatus ='AC' AND IsMake = 1 AND DlvStatus <> 'C'  AND "
                          "(Qty - DeliveryQty + ReturnQty - MakeQty - MakeEnter) > 0 AND ItStatus <> 'A'");
}

// Tests the states alone, with no remaining quantity as in the order condition. LineCondition
// appends it after its own AND, so the text must stay a complete condition.
QString TProductIntoDM::PlanOpenCondition()
{
    return QStringLiteral("DocStatus = 'AC' AND ItStatus <> 'A'");
}

TProductIntoDM::TProductIntoDM(QObject* owner) : TProdBillDM(ProductIntoKinds::Receipt(), owner)
{
    // A receipt's lines may change their customer while it has lines.
    CustomerLockedByLines = false;
}

TProductIntoDM::~TProductIntoDM()
{
    // A picker that was not used is still null here, and deleting null does nothing.
    delete m_planPicker;
    delete m_orderPicker;
}

// The picker is created on first use and then kept, so settings from one call are still there at
// the next. That is why each caller sets the selection mode and both condition texts before exec.
TSelPlanItForm* TProductIntoDM::PlanPicker()
{
    if (!m_planPicker)
        m_planPicker = TQXCustomForm::Create<TSelPlanItForm>(m_form);
    return m_planPicker;
}

TSelOrderItForm* TProductIntoDM::OrderPicker()
{
    if (!m_orderPicker)
        m_orderPicker = TQXCustomForm::Create<TSelOrderItForm>(m_form);
    return m_orderPicker;
}

// ------------------------------------------------------------------ copying

void TProductIntoDM::CopySource(ClientDataSet& source, bool order)
{
    ClientDataSet& line = cdsItem;
    // The line's old amounts leave the document total before anything on it changes; CopyOrderLine
    // and CopyPlanLine add the new ones afterwards. Changing the line first would subtract amounts
    // that had not been added.
    SubtractLineTotal();
    EnsureEdit(line);
    const int partID = source.FieldByName(QStringLiteral("PartID")).AsInteger();
    line.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
    // The item is opened for the header's FTCode and WHCode, which is why the two multi-line
    // pickers post a pending header edit before they start.
    OpenWarehouseItem(partID, Text(cdsEntry, "FTCode"), Text(cdsEntry, "WHCode"));
    ItemChanged();
    // Kept as a fallback for a source that brings no ItDesc of its own; null when cdsPublic has no
    // row.
    const Variant itemName = HasRow(cdsPublic) ? cdsPublic.FieldByName(QStringLiteral("PartDesc")).Value() : Variant::Null();
    CopySourceLine(source, false);
    if (Text(line, "ItDesc").isEmpty())
        line.FieldByName(QStringLiteral("ItDesc")).SetValue(itemName);
    // Read only now, after part and source have been copied, so the quantities are worked out with
    // the rate the line ends up with.
    const Decimal rate = PartLineRules::Exact(line.FindField(QStringLiteral("PackUMRate")));
    const ProductionTake::Quantities q =
        order ? ProductionTake::FromOrderLine(source, rate, true) : ProductionTake::FromPlanLine(source, rate);
    PartLineRules::Store(line.FieldByName(QStringLiteral("PackQty")), q.pack);
    PartLineRules::Store(line.FieldByName(QStringLiteral("Qty")), q.qty);
    // The waiting quantities start out equal to the received ones.
    PartLineRules::Store(line.FieldByName(QStringLiteral("WaitPackQty")), q.pack);
    PartLineRules::Store(line.FieldByName(QStringLiteral("WaitQty")), q.qty);
    for (const char* name : {"CustomerID", "CustCode", "CustName"})
        EntryData::CopyIf(line, source, name);
}

// CopySource has taken the old amounts out of the total, so the new ones must be calculated before
// AddLineTotal puts them in. The order of these calls keeps the document total equal to the sum of
// its lines.
void TProductIntoDM::CopyOrderLine(ClientDataSet& source)
{
    CopySource(source, true);
    PostIf(cdsItem);
    CalcLineAmounts();
    AddLineTotal();
}

void TProductIntoDM::CopyPlanLine(ClientDataSet& source)
{
    // The line is not posted here, unlike in CopyOrderLine; TakeChosen does that itself before it
    // counts the line.
    CopySource(source, false);
    CalcLineAmounts();
    AddLineTotal();
}

void TProductIntoDM::TakeChosen(TSelMakeLinesForm& picker, bool order)
{
    const QList<Variant> keys = picker.ChosenKeys();
    const QXDllExport::WaitScope wait;
    // Holds LineEventGuard at false while lines are filled in by code, and puts the former value
    // back on leaving, also when an exception passes through.
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    BeginEndItemUpdate(true);
    // Remembers the user's row before appending moves the cursor. TrimItemRows may change the
    // number of rows, hence the check against RecordCount when the position is restored.
    const int at = cdsItem.RecNo();
    try {
        TrimItemRows();
        for (const Variant& key : keys) {
            // A key that is no longer in the picker's data is skipped, and no empty line is
            // appended for it.
            if (!picker.cdsData->Locate(QStringLiteral("RowID"), key))
                continue;
            cdsItem.Append();
            if (order)
                CopyOrderLine(*picker.cdsData);
            else
                CopyPlanLine(*picker.cdsData);
            PostIf(cdsItem);
            CountLines();
        }
    } catch (...) {
        // Drops the half-filled line, as far as it is not yet posted, and ends the update block
        // before passing the error on. Lines posted in earlier rounds stay in the document.
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Cancel();
        BeginEndItemUpdate(false);
        throw;
    }
    if (!order)
        cdsItem.First();
    // Returns to the row that was current before. When there was none, the cursor stays on the
    // first line after plans and on the last one handled after orders.
    if (at > 0 && at <= cdsItem.RecordCount())
        cdsItem.SetRecNo(at);
    BeginEndItemUpdate(false);
    RefreshItemView();
}

int TProductIntoDM::PickOrderLines()
{
    // Posts a header edit still in progress, since CopySource reads the warehouse from the header.
    PostIf(cdsEntry);
    TSelOrderItForm* picker = OrderPicker();
    picker->SetMultiSelect(true);
    picker->FixedWhereText = OrderOpenCondition();
    picker->WhereText.clear();
    const int result = picker->exec();
    // A rejected dialog has the result 0, so the caller gets -1; an accepted one leads to 0 after
    // the lines were taken.
    if (result != QDialog::Accepted)
        return result - 1;
    TakeChosen(*picker, true);
    return 0;
}

int TProductIntoDM::PickPlanLines()
{
    PostIf(cdsEntry);
    TSelPlanItForm* picker = PlanPicker();
    picker->SetMultiSelect(true);
    // Replaces the condition PickPlanLineForLine may have left in the shared picker, which was
    // tied to one part and customer.
    picker->FixedWhereText = PlanOpenCondition();
    picker->WhereText.clear();
    const int result = picker->exec();
    if (result != QDialog::Accepted)
        return result - 1;
    TakeChosen(*picker, false);
    return 0;
}

// Limits the sources to those that fit the current line. With CustomerID 12 and PartID 40 the text
// starts "CustomerID = 12 AND PartID = 40 AND "; with a customer below 1 the first part is left
// out and sources of all customers qualify.
QString TProductIntoDM::LineCondition(bool order) const
{
    const ClientDataSet& line = cdsItem;
    const int customer = line.FieldByName(QStringLiteral("CustomerID")).AsInteger();
    QString text = customer >= 1 ? QStringLiteral("CustomerID = %1 AND ").arg(customer) : QString();
    text += QStringLiteral("PartID = %1 AND ").arg(line.FieldByName(QStringLiteral("PartID")).AsInteger());
    return text + (order ? OrderOpenCondition() : PlanOpenCondition());
}

// Picks one order line for the current receipt line, overwriting it instead of appending. The
// typed text becomes a filter on the beginning of DocNum and is also shown in the search box; when
// it is empty no such filter is set.
void TProductIntoDM::PickOrderLineForLine(const QString& searchText)
{
    TSelOrderItForm* picker = OrderPicker();
    picker->SetMultiSelect(false);
    picker->FixedWhereText = LineCondition(true);
    picker->WhereText = searchText.isEmpty() ? QString() : QStringLiteral("DocNum LIKE ") + EntryData::Quoted(searchText + u'%');
    picker->edValue->setText(searchText);
    // Cancelling, or accepting an empty list, leaves the line as it was, because editing starts
    // further down.
    if (picker->exec() != QDialog::Accepted || !HasRow(*picker->cdsData))
        return;
    const QXDllExport::WaitScope wait;
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    EnsureEdit(cdsItem);
    CopyOrderLine(*picker->cdsData);
}

// The plan counterpart of PickOrderLineForLine. It returns the DocNumIt of the chosen plan line,
// or an empty string when nothing was chosen and the line is unchanged.
QString TProductIntoDM::PickPlanLineForLine(const QString& searchText)
{
    TSelPlanItForm* picker = PlanPicker();
    picker->SetMultiSelect(false);
    picker->FixedWhereText = LineCondition(false);
    picker->WhereText = searchText.isEmpty() ? QString() : QStringLiteral("DocNum LIKE ") + EntryData::Quoted(searchText + u'%');
    picker->edValue->setText(searchText);
    if (picker->exec() != QDialog::Accepted || !HasRow(*picker->cdsData))
        return QString();
    const QXDllExport::WaitScope wait;
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    EnsureEdit(cdsItem);
    CopyPlanLine(*picker->cdsData);
    return Text(*picker->cdsData, "DocNumIt");
}

// Resolves a typed reference: empty text clears it, one matching source is copied straight into
// the line, several open the picker, and none reports an error through errorText and error. On
// success value is replaced by the full reference stored on the line.
void TProductIntoDM::BaseRefEntered(Variant& value, QString& errorText, bool& error)
{
    if (!CanEditLines())
        return;
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (text.isEmpty()) {
        ClearBaseReference();
        return;
    }
    const QXDllExport::WaitScope wait;
    const int baseType = cdsItem.FieldByName(QStringLiteral("BaseType")).AsInteger();
    // BaseType 0 or 7101 makes the text a plan number; with another value it is looked up among
    // the orders.
    const bool plan = baseType == 0 || baseType == 7101;
    // A typed order reference uses the picker's open condition: a source
    // with nothing left to receive is no source.
    ClientDataSet source;
    source.SetRemoteServer(QXDllExport::AppServer);
    source.SetProviderName(plan ? QStringLiteral("QX_ApsMPS") : QStringLiteral("QX_SALOrderList"));
    // Two rows are enough to tell none, one and several apart, so no more are fetched however many
    // sources match.
    source.SetCommandText(QStringLiteral("TOP 2 WHERE %1 LIKE %2 AND %3")
                              .arg(plan ? QStringLiteral("DocNum") : QStringLiteral("DocNumIt"),
                                   EntryData::Quoted(text + u'%'), LineCondition(!plan)));
    source.Open();
    const int rows = source.RecordCount();
    if (rows == 1) {
        if (plan)
            CopyPlanLine(source);
        else
            CopyOrderLine(source);
        value = Variant(Text(cdsItem, "BaseRef"));
    } else if (rows == 0) {
        errorText = plan ? QStringLiteral("输入计划号无效。") : QStringLiteral("输入订单号无效。");
        error = true;
    } else {
        if (plan)
            PickPlanLineForLine(text);
        else
            PickOrderLineForLine(text);
        // Read back from the line and not from the picker: after a cancel the field shows the
        // reference the line had before, not the typed fragment.
        value = Variant(Text(cdsItem, "BaseRef"));
    }
}

void TProductIntoDM::ClearBaseReference()
{
    // The base class clears its own reference fields first; the order fields below are specific to
    // this receipt. They are reset to null, and only while the lines may be edited.
    TProdBillDM::ClearBaseReference();
    if (!CanEditLines())
        return;
    EnsureEdit(cdsItem);
    for (const char* name : {"OrdEntry", "OrdIt", "OrdRef", "OrdDate"})
        SetIf(cdsItem, name, Variant::Null());
}
