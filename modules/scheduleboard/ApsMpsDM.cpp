// TApsMpsDM: the schedule's providers, the make-to-order picker and its
// take-over, the hooks of the approving and plan-change saves, and plan
// change.

#include "modules/scheduleboard/ApsMpsDM.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "documents/stock/ProdEntryDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/scheduleboard/ApsMpsFindForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

using EntryData::EnsureEdit;
using EntryData::PostIf;
// Loads, fills and saves a production schedule and controls what may change once it is approved.
// Order lines come in through one shared picker, and TakeOrderLine writes them to the current line
// for both the import of several lines and the link of a single one. The flag m_planChange steers
// the rest: BeginPlanChange sets it, UpdateStateCode then reports an editable state, the line
// commands test it, and ApplyDocumentUpdates wraps the save in two server routines. A successful
// SaveBill or a new LoadBill clears it.
const auto& Text = EntryData::TextOf;

MakeLinesKind MakeOrderLines()
{
    MakeLinesKind k;
    k.objectName = QStringLiteral("SelMpsOrderItForm");
    k.title = QStringLiteral(" 销售订单：待生产行");
    k.provider = QStringLiteral("QX_SALOrderList");
    k.order = QStringLiteral("DocDate DESC, DocNum, ItNum");
    k.emptyWarning = QStringLiteral("必须选择订单存货。");
    // RowID is the key by which ImportOrderLines finds the chosen rows again.
    k.columns = {{"RowID", QStringLiteral("RowID"), 50, false}};
    for (const auto& [field, caption] :
         {std::pair{"CustCode", u"客户代码"}, std::pair{"DocNum", u"订单编号"}, std::pair{"ItNum", u"序号"},
          std::pair{"PartCode", u"存货编码"}, std::pair{"ItDesc", u"存货描述"}, std::pair{"Marque", u"规格型号"},
          std::pair{"PackQty", u"支数"}, std::pair{"CustName", u"客户名称"}, std::pair{"DocDate", u"订单日期"},
          std::pair{"Qty", u"数量"}, std::pair{"ItReqDate", u"预定交货日"}, std::pair{"ShipDate", u"发运日期"},
          std::pair{"MakePackQty", u"生产支数"}, std::pair{"MakeQty", u"生产数量"}, std::pair{"FreeTxt", u"自由文本"},
          std::pair{"TargetRef", u"目标凭证参考"}, std::pair{"BaseRef", u"基础凭证参考"}})
        k.columns.push_back({field, QString::fromUtf16(caption), 80});
    using Match = TSelListForm::Match;
    k.search = {{QStringLiteral("DocNum"), Match::Equals},    {QStringLiteral("CustCode"), Match::Equals},
                {QStringLiteral("CustName"), Match::Begins},  {QStringLiteral("PartCode"), Match::Begins},
                {QStringLiteral("ItDesc"), Match::Contains},  {QStringLiteral("Remark"), Match::Contains}};
    return k;
}

const QString PlanChangeRefusal = QStringLiteral("计划变更时不可以执行此操作。");

} // namespace

const MakeLinesKind& ApsMpsKinds::OrderLines()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const MakeLinesKind kind = MakeOrderLines();
    return kind;
}

QString TApsMpsDM::MakeToOrderCondition()
{
    // The sum is what is still to be made. With Qty 100, DeliveryQty 30, ReturnQty 5 and MakeQty
    // 60 it gives 15 and the line is offered; with MakeQty 75 it gives 0 and the line drops out.
    return QStringLiteral("DocStatus ='AC' AND IsMake = 1 AND DlvStatus <> 'C' AND (Qty - DeliveryQty + ReturnQty - MakeQty) > 0 "
                          "AND ItStatus <> 'A'");
}

TApsMpsDM::TApsMpsDM(QObject* owner) : TPartEntryDM(owner, ObjType)
{
    FindFormClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TApsMpsFindForm>(parent); };
    cdsEntry.SetProviderName(QStringLiteral("QX_APSDocMps"));
    cdsItem.SetProviderName(QStringLiteral("QX_APSDocMpsIt"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_APSDocMps"));
    // Lets UseDocHooks be worked out afresh before each save; the value set below is only the
    // starting one.
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
    UseDocHooks = true;
}

TApsMpsDM::~TApsMpsDM()
{
    delete m_orderPicker;
}

TSelOrderItForm* TApsMpsDM::OrderPicker()
{
    // Created on first use and then shared by import and link, so each caller must set the
    // selection mode and FixedWhereText before showing it; otherwise the other caller's settings
    // still apply.
    if (!m_orderPicker)
        m_orderPicker = TQXCustomForm::Create<TSelOrderItForm>(m_form);
    return m_orderPicker;
}

// ------------------------------------------------------------------ order lines

void TApsMpsDM::TakeOrderLine(ClientDataSet& order)
{
    ClientDataSet& line = cdsItem;
    // The line may be a freshly appended one or an existing one that is only being viewed.
    EnsureEdit(line);
    const int partID = order.FieldByName(QStringLiteral("PartID")).AsInteger();
    line.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
    OpenItem(partID);
    // If the item is not found, code and description are not copied from it and the take-over goes
    // on.
    if (HasRow(cdsPublic)) {
        EntryData::CopyIf(line, cdsPublic, "PartCode");
        EntryData::CopyIf(line, "ItDesc", cdsPublic, "PartDesc");
    }
    ItemChanged();
    CopySourceLine(order, false);
    // Read only after ItemChanged and CopySourceLine, so that the conversion uses the rate the
    // line holds after both. The quantities are stored after that and replace whatever those steps
    // put there.
    const Decimal rate = PartLineRules::Exact(line.FindField(QStringLiteral("PackUMRate")));
    const ProductionTake::Quantities q = ProductionTake::FromOrderLine(order, rate, false);
    PartLineRules::Store(line.FieldByName(QStringLiteral("PackQty")), q.pack);
    PartLineRules::Store(line.FieldByName(QStringLiteral("Qty")), q.qty);
    // Demand starts out equal to the planned quantity: 15 to be made gives 15 in both Qty and
    // DemQty.
    PartLineRules::Store(line.FieldByName(QStringLiteral("DemPack")), q.pack);
    PartLineRules::Store(line.FieldByName(QStringLiteral("DemQty")), q.qty);
    EntryData::CopyIf(line, "DemDate", order, "ItReqDate");
    for (const char* name : {"VendeeNum", "CustCode", "CustName", "CustomerID", "SpID", "SPCode", "SPName"})
        EntryData::CopyIf(line, order, name);
}

bool TApsMpsDM::ImportOrderLines()
{
    TSelOrderItForm* picker = OrderPicker();
    picker->SetMultiSelect(true);
    picker->FixedWhereText = MakeToOrderCondition();
    if (picker->exec() != QDialog::Accepted)
        return false;
    const QList<Variant> keys = picker->ChosenKeys();
    const QXDllExport::WaitScope wait;
    // Held at false while the code itself writes line fields; the earlier value comes back on each
    // way out, errors included.
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    BeginEndItemUpdate(true);
    const int at = cdsItem.RecNo();
    try {
        TrimItemRows();
        for (const Variant& key : keys) {
            // A chosen key that is no longer in the picker's data is skipped without a message, so
            // fewer lines than chosen can arrive.
            if (!picker->cdsData->Locate(QStringLiteral("RowID"), key))
                continue;
            cdsItem.Append();
            // CountLines after each post keeps m_lineCount current. With three lines present the
            // first new one gets number 4 and the next 5.
            cdsItem.FieldByName(QStringLiteral("ItNum")).SetAsInteger(m_lineCount + 1);
            TakeOrderLine(*picker->cdsData);
            PostIf(cdsItem);
            CountLines();
        }
        cdsItem.First();
        EnsureEdit(cdsEntry);
        cdsEntry.FieldByName(QStringLiteral("DocType")).SetAsString(QStringLiteral("02"));
        cdsEntry.Post();
    } catch (...) {
        // Drops the half-filled row only; lines posted before the error stay in the schedule. Item
        // updating must be ended before the error goes on, to match the call that began it.
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Cancel();
        BeginEndItemUpdate(false);
        throw;
    }
    // The earlier position can be gone after trimming, or may never have existed in an empty grid,
    // so it is checked against the present row count.
    if (at > 0 && at <= cdsItem.RecordCount())
        cdsItem.SetRecNo(at);
    BeginEndItemUpdate(false);
    RefreshItemView();
    return true;
}

bool TApsMpsDM::LinkOrderLine()
{
    TSelOrderItForm* picker = OrderPicker();
    picker->SetMultiSelect(false);
    const int customer = cdsItem.FieldByName(QStringLiteral("CustomerID")).AsInteger();
    // Customer 12 and part 345 give "CustomerID = 12 AND PartID = 345 AND" followed by the common
    // condition. A line whose customer is below 1 is offered the orders of all customers for its
    // part.
    picker->FixedWhereText = (customer >= 1 ? QStringLiteral("CustomerID = %1 AND ").arg(customer) : QString()) +
                             QStringLiteral("PartID = %1 AND ").arg(cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger()) +
                             MakeToOrderCondition();
    if (picker->exec() != QDialog::Accepted || !HasRow(*picker->cdsData))
        return false;
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    // Writes over the current line, its quantities and demand date included, instead of adding
    // one.
    TakeOrderLine(*picker->cdsData);
    PostIf(cdsItem);
    return true;
}

// ------------------------------------------------------------------ saving

void TApsMpsDM::cdsEntryBeforeApplyUpdates()
{
    // True throughout a plan change, and otherwise for the save that approves: the status already
    // reads "AC" while the state code has not reached 3. A draft's save, or one in state 3, gets
    // false.
    UseDocHooks = m_planChange || (StateCode() != 3 && HasRow(cdsEntry) &&
                                   cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("AC"));
}

void TApsMpsDM::ApplyDocumentUpdates()
{
    if (!m_planChange) {
        TPartEntryDM::ApplyDocumentUpdates();
        return;
    }
    // P0710106, the save and P0710107 in the save's one transaction: a
    // refusal of either routine rolls the schedule back to what is stored.
    const QString entry = QString::number(EntryData::IntOf(cdsEntry, "DocEntry"));
    QXDllExport::ExecuteBatch(QStringLiteral("exec P0710106 ") + entry);
    TPartEntryDM::ApplyDocumentUpdates();
    QXDllExport::ExecuteBatch(QStringLiteral("exec P0710107 ") + entry);
}

bool TApsMpsDM::SaveBill()
{
    // Remembered before the base class saves, because LoadBill clears the flag if the save should
    // reload the schedule.
    const bool changing = m_planChange;
    const bool saved = TPartEntryDM::SaveBill();
    if (changing && saved) {
        // Must be cleared before UpdateStateCode, which would otherwise force state 1 again. After
        // a failed save the flag stays set and the change can go on.
        m_planChange = false;
        UpdateStateCode();
        UpdateEditMode();
        UpdateGridEditing();
        if (m_form)
            m_form->UpdateState();
    }
    return saved;
}

void TApsMpsDM::UpdateStateCode()
{
    TPartEntryDM::UpdateStateCode();
    // Replaces the state the base class has just worked out, so an approved schedule counts as
    // editable during the change.
    if (m_planChange && HasRow(cdsEntry))
        m_stateCode = 1;
}

void TApsMpsDM::LoadBill(int docEntry)
{
    // Cleared before the base class loads, so that the new schedule's state is not forced to 1 by
    // a change begun on the previous one.
    m_planChange = false;
    TPartEntryDM::LoadBill(docEntry);
}

bool TApsMpsDM::CanBeginPlanChange() const
{
    // Needs full right, state 3 and status "AC" together. A running change fails the first test,
    // so it cannot be started twice.
    return !m_planChange && AccessLevel() == 1 && m_stateCode == 3 && HasRow(cdsEntry) &&
           cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("AC");
}

void TApsMpsDM::BeginPlanChange()
{
    if (!CanBeginPlanChange())
        return;
    const QXDllExport::WaitScope wait;
    // The flag comes first, then the state code that depends on it, and after these the edit mode,
    // the grid and the form.
    m_planChange = true;
    UpdateStateCode();
    {
        // Loading is true only while the rows are trimmed, so handlers that test it do not take
        // the trimming for user input.
        const QScopedValueRollback<bool> loading(Loading, true);
        TrimItemRows();
    }
    UpdateEditMode();
    UpdateGridEditing();
    if (m_form)
        m_form->UpdateState();
}

// ------------------------------------------------------------------ plan-change guards

void TApsMpsDM::RefuseInPlanChange() const
{
    if (m_planChange)
        throw platform::Error(PlanChangeRefusal);
}

bool TApsMpsDM::LineItemChangeable() const
{
    // Outside a plan change, or without a line, nothing is held back here.
    if (!m_planChange || !cdsItem.Active() || cdsItem.IsEmpty())
        return true;
    const QString state = Text(cdsItem, "ItStatus");
    // A line counts as untouched only if all four tests hold. WorkPack 0, CompPack 0 and state "N"
    // give true; a WorkPack of 5 gives false even with state "N".
    return PartLineRules::Exact(cdsItem.FindField(QStringLiteral("WorkPack"))).IsZero() &&
           PartLineRules::Exact(cdsItem.FindField(QStringLiteral("CompPack"))).IsZero() && state != QLatin1String("Y") &&
           state != QLatin1String("C");
}

void TApsMpsDM::DeleteLine()
{
    if (!LineItemChangeable())
        throw platform::Error(QStringLiteral("计划变更不可以删除已执行行。"));
    TPartEntryDM::DeleteLine();
}

void TApsMpsDM::PartCodeEntered(Variant& value, QString& errorText, bool& error, const QString& condition)
{
    if (!LineItemChangeable()) {
        // Refuses through the error text and flag, as the cell hook expects, and leaves the typed
        // value as it is.
        errorText = QStringLiteral("计划变更不可以改变存货编码。");
        error = true;
        return;
    }
    // A condition given by the caller takes the place of "IsMake = 1" and is not joined to it.
    TPartEntryDM::PartCodeEntered(value, errorText, error, condition.isEmpty() ? QStringLiteral("IsMake = 1") : condition);
}

// This command and the six below are refused as a whole during a plan change, before the base
// class does anything. Deleting a line or changing its item is judged line by line instead.
void TApsMpsDM::EnterMultiQty() { RefuseInPlanChange(); TPartEntryDM::EnterMultiQty(); }
void TApsMpsDM::ExportLines() { RefuseInPlanChange(); TPartEntryDM::ExportLines(); }
void TApsMpsDM::ImportLines() { RefuseInPlanChange(); TPartEntryDM::ImportLines(); }
void TApsMpsDM::BatchEnterItems() { RefuseInPlanChange(); TPartEntryDM::BatchEnterItems(); }
void TApsMpsDM::CopyLine() { RefuseInPlanChange(); TPartEntryDM::CopyLine(); }
void TApsMpsDM::CopyColumnForPrior() { RefuseInPlanChange(); TPartEntryDM::CopyColumnForPrior(); }
void TApsMpsDM::CopyColumnForNext() { RefuseInPlanChange(); TPartEntryDM::CopyColumnForNext(); }

void TApsMpsDM::ClearLineFollowUpQty()
{
    TPartEntryDM::ClearLineFollowUpQty();
    // Clears what was recorded as in progress or completed; WorkPack and CompPack are also what
    // LineItemChangeable tests. Demand quantities are not in this list, and fields the data set
    // lacks are skipped.
    for (const char* name : {"WorkPack", "WorkQty", "CompPack", "CompQty"})
        if (Field* f = cdsItem.FindField(QLatin1String(name)))
            f->SetAsInteger(0);
}
