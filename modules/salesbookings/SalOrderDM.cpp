// TSalOrderDM: providers, the defaults of a new order, the line checks,
// the copy from quotations, the order change and its save, line cancel and
// the close guard.

#include "modules/salesbookings/SalOrderDM.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "documents/sales/SalRequestedDates.h"
#include "modules/salesbookings/SalOrderPickers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

using DocArithmetic::Text;
using EntryData::HasRow;
using EntryData::IntOf;
using PartLineRules::Value;

// The date of a field; null without one.
QDate DateOf(const Field* f)
{
    // A missing field, a null and an empty text all give an invalid QDate, so the isValid() tests
    // in ValidateDocument skip the comparison for that line.
    return f && !f->IsNull() && !f->AsString().isEmpty() ? f->Value().ToDateTime().Date() : QDate();
}

} // namespace

TSalOrderDM::TSalOrderDM(QObject* owner) : TSalEntryDM(owner, ObjType)
{
    cdsEntry.SetProviderName(QStringLiteral("QX_SALDocOrder"));
    cdsItem.SetProviderName(QStringLiteral("QX_SalDocOrderIt"));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_SALDocOrder"));
    cdsExpns.SetProviderName(QStringLiteral("QX_SalDocOrderExpns"));
    UseServerHooks = true;
    ChangeBeginRoutine = QStringLiteral("P0810106");
    ChangeEndRoutine = QStringLiteral("P0810107");
    // Kept as a factory, so the finder is created only when it is called for, with the parent
    // given at that moment.
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TSalOrderFindForm>(parent); };
}

TSalOrderDM::~TSalOrderDM()
{
    // The pickers may be children of the host's widget. If that widget went first, the QPointers
    // are already null and the deletes do nothing.
    delete m_linePicker.data();
    delete m_docPicker.data();
}

TSelRefdocForm* TSalOrderDM::DocPicker()
{
    // Created on first use and then reused, and created again if the host's widget took it along.
    // TakeQuotationLines relies on getting the same object that CopyFromQuotations has just shown,
    // with the user's choice still in it.
    if (!m_docPicker)
        m_docPicker = TQXCustomForm::Create<TSelRefdocForm>(Host() ? Host()->HostWidget() : nullptr);
    return m_docPicker;
}

TSelRefitForm* TSalOrderDM::LinePicker()
{
    if (!m_linePicker) {
        m_linePicker = TQXCustomForm::Create<TSelRefitForm>(Host() ? Host()->HostWidget() : nullptr);
        m_linePicker->TemplateView = Host() ? Host()->LineView() : nullptr;
    }
    return m_linePicker;
}

// ------------------------------------------------------------------ new order and loading

void TSalOrderDM::EntryAfterInsert()
{
    // The sales defaults go first, so that the order's values stand where both set the same field.
    TSalEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"AdvanRat", "Advance", "AdvanceFC", "DlvExValue"})
        EntryData::SetIf(e, name, Variant(0));
    // Read once, so that DlvDate and ValidFrom get the same value.
    const Variant today(QXDllExport::GetSysDate());
    EntryData::SetIf(e, "DlvDate", today);
    EntryData::SetIf(e, "ValidFrom", today);
    EntryData::SetIf(e, "ToPurchase", Variant(false));
    for (const char* name : {"UpdOpening", "DlvStatus", "InvoStatus", "OutOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
}

void TSalOrderDM::LoadContacts()
{
    TSalEntryDM::LoadContacts();
    SetAmendment(false);
}

void TSalOrderDM::ClearLineFollowUpQty()
{
    ClientDataSet& line = cdsItem;
    for (const char* name : {"DeliveryPack", "DeliveryQty", "InvoicePack", "InvoiceQty", "ReturnPack", "ReturnQty",
                             "AllocatedQty", "MakePackQty", "MakeQty", "MakePackEnter", "MakeEnter", "PurQty",
                             "OpenPurQty", "OpenOut"})
        EntryData::SetIf(line, name, Variant(0));
    // Cleared to null, not set to 0 like the quantities, and left out when the data set has no
    // such field.
    if (Field* rate = line.FindField(QStringLiteral("MakeEnterRate")))
        rate->Clear();
}

// ------------------------------------------------------------------ checks

bool TSalOrderDM::ValidateDocument()
{
    ClientDataSet& line = cdsItem;
    const auto fail = [this](const QString& text) {
        ValidationText = text;
        return false;
    };
    // Worked out once for all lines. The sales option is read only while approving with CTRPRICE
    // on.
    const bool priceLimit = InAudit() && EntryData::SessionFlag(QStringLiteral("CTRPRICE")) &&
                            SalOption(QStringLiteral("OrderTag")).ToBool();
    // The fields found once for the walk, not by name on every line.
    const Field* total = line.FindField(QStringLiteral("ItTotalFC"));
    // These pointers belong to the data set, not to a line: they read whichever line is current as
    // the walk moves on.
    const Field* requestedDate = line.FindField(QStringLiteral("ItReqDate"));
    const Field* shippingDate = line.FindField(QStringLiteral("ShipDate"));
    return SalRequestedDates::WalkLines(*this, [&](const QString&, const SalRequestedDates::LineDates& dates) {
        if (PartLineRules::Exact(total).IsZero())
            return fail(QStringLiteral("无效行总计"));
        const QDate requested = DateOf(requestedDate);
        const QDate shipping = DateOf(shippingDate);
        // The same day passes: with a requested date on the 8th, shipping on the 8th goes on and
        // shipping on the 9th fails. A line lacking either date is not compared.
        if (requested.isValid() && shipping.isValid() && shipping > requested)
            return fail(QStringLiteral("装运日期不能大于交货日期！"));
        if (dates.early)
            return fail(QStringLiteral("无效交货日期！"));
        // Last of the line's checks. It does not go through fail, so a text for the user has to
        // come from CheckMinimumPrice itself.
        return !priceLimit || CheckMinimumPrice();
    });
}

void TSalOrderDM::ItReqDateChanged(const Variant& date)
{
    // With DlvDate on the 1st and lines requested for the 4th and 6th, DlvExValue is 5. Moving the
    // 6th to the 3rd leaves it at 5 here; ValidateDocument brings it down to 3.
    SalRequestedDates::RaiseExValue(*this, date);
}

// ------------------------------------------------------------------ copy from quotations

QString TSalOrderDM::QuotationCondition() const
{
    const ClientDataSet& e = cdsEntry;
    // NULL never equals a value in SQL, so quotations without an OGCode need their own test. The
    // two texts go in with one arg call, which replaces both places in a single pass; chained
    // calls would also replace a "%3" that stood inside the first text.
    return QStringLiteral("CustomerID = %1 AND DocStatus ='AC' AND (OGCode IS NULL OR OGCode = %2) AND SOCode = %3")
        .arg(IntOf(e, "CustomerID"))
        .arg(EntryData::Quoted(Text(e, "OGCode")), EntryData::Quoted(Text(e, "SOCode")));
}

bool TSalOrderDM::CopyFromQuotations()
{
    ClientDataSet& e = cdsEntry;
    if (!HasRow(e))
        return false;
    TSelRefdocForm* docs = DocPicker();
    // Set on every call, because the picker is reused and the header may have changed since.
    docs->SetFixedWhere(QuotationCondition());
    if (docs->exec() != QDialog::Accepted)
        return false;
    TSelRefitForm* lines = LinePicker();
    const SourceKind& kind = docs->CheckedKind();
    // The reused picker may still hold the rows of an earlier run, so it is closed before its
    // columns and condition change.
    lines->cdsData->Close();
    lines->SetQtyColumn(kind.openColumn, QStringLiteral("数量"));
    lines->SetAmountColumn(kind.openAmount);
    lines->SetFixedWhere(docs->ChosenValue + QStringLiteral(" AND ") + kind.openCondition);
    lines->lbPartner->setText(Text(e, "DocCustName"));
    const bool taken = lines->exec() == QDialog::Accepted;
    if (taken)
        TakeQuotationLines();
    DistributeExpenses();
    if (Host())
        Host()->RefreshShellActions();
    return taken;
}

void TSalOrderDM::TakeQuotationLines()
{
    TSelRefdocForm* docs = DocPicker();
    TSelRefitForm* picker = LinePicker();
    ClientDataSet& source = *picker->cdsData;
    const bool documentRate = picker->UseCurrentRate(); // true: the line takes the document's rate
    // The selection is copied into a list first, because Locate below moves the cursor of the same
    // source. A row that is not found is skipped.
    const QList<Variant> rows = picker->SelectedRowIDs();
    ClientDataSet& line = cdsItem;
    RunLineBatch(
        [&] {
            for (const Variant& rowID : rows) {
                if (!source.Locate(QStringLiteral("RowID"), rowID))
                    continue;
                // The order of these steps matters: the item brings its own values, the quotation
                // line is laid over them, and FinishNewLine comes last, when the line has all its
                // values.
                AppendPartnerLine(source.FieldByName(QStringLiteral("PartID")).AsInteger(), true);
                CopySourceLine(source, documentRate);
                EntryData::CopyIf(line, source, "ItReqDate");
                // The quotation line's part numbers, where it has them, over
                // the ones the item brought.
                for (const char* field : {"VendeeNum", "VendorNum"})
                    if (!Text(source, field).isEmpty())
                        EntryData::CopyIf(line, source, field);
                FinishNewLine();
            }
        },
        0);
    ClientDataSet& e = cdsEntry;
    PartLineRules::EnsureEdit(e);
    // Replaces whatever the remark held before, also when no row was selected.
    e.FieldByName(QStringLiteral("Remark")).SetAsString(docs->RemarkText);
}

// ------------------------------------------------------------------ order change

void TSalOrderDM::BeginOrderChange()
{
    BeginPartnerAmendment(cdsCheck, QStringLiteral("QX_BMListCustomer"), "CustBalance", false);
}

void TSalOrderDM::CancelLine()
{
    CancelAmendedLine();
}

void TSalOrderDM::AuditDocument()
{
    // Remembered before the base call, because a reload in it would pass through LoadContacts,
    // which switches change mode off.
    const bool changing = Amendment;
    TSalEntryDM::AuditDocument();
    // The approving save succeeded when the header is stored approved and
    // nothing is left to save.
    EndStoredAmendment(changing && HasRow(cdsEntry) && Text(cdsEntry, "DocStatus") == QLatin1String("AC") &&
                    !IsModified(false) && m_stateCode != 1);
}

bool TSalOrderDM::SaveDocument()
{
    const bool saved = TSalEntryDM::SaveDocument();
    // Read after the base's save, so it is the status the save left. A failed save keeps change
    // mode and its locks, and the user can try again.
    EndStoredAmendment(saved && Text(cdsEntry, "DocStatus") == QLatin1String("AC"));
    return saved;
}

void TSalOrderDM::PartCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (CurrentLineLocked()) {
        errorText = QStringLiteral("订单变更不可以改变存货编码。");
        error = true;
        // Leaves before the base handles the code, so nothing of the new item reaches the locked
        // line.
        return;
    }
    TSalEntryDM::PartCodeEntered(value, errorText, error);
}

// ------------------------------------------------------------------ restore and close

void TSalOrderDM::RestoreDocument() {}

void TSalOrderDM::CloseDocument()
{
    const ClientDataSet& e = cdsEntry;
    // Anything but zero blocks the close, a negative balance too. Only the first obstacle is
    // reported, and without a header row the base decides.
    if (HasRow(e) && !Value(e, "DocBalance").IsZero()) {
        QXUtils::ShowWarningInfo(QStringLiteral("销售订单存在未清预付款，不可以关闭此订单。"));
        return;
    }
    if (HasRow(e) && !Value(e, "OpenDlvBalance").IsZero()) {
        QXUtils::ShowWarningInfo(QStringLiteral("销售订单存在未清直运发货，不可以关闭此订单。"));
        return;
    }
    TSalEntryDM::CloseDocument();
}
