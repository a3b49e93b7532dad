// TPurOrderDM: providers, the defaults of a new order, the line checks,
// the copy from requisitions, the order change and its save, line cancel,
// and the order's cancel, restore and close.

#include "modules/buybookings/PurOrderDM.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryLineTools.h"
#include "documents/entry/RequestedDates.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buybookings/PurOrderPickers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QLabel>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

using DocArithmetic::Text;
using EntryData::HasRow;
using PartLineRules::Value;

using EntryData::IntOf;

// The whole packs that hold a quantity: rounded to the quantity decimals,
// then up to a whole number (a rate of 0 counts as 1).
Decimal WholePacks(const Decimal& qty, const Decimal& rate, int digits)
{
    // For 23 pieces at 10 per pack the quotient is 2.3; Round(0) gives 2, which is less, so the
    // result is 3. For 20 pieces it is exactly 2 and nothing is added. Comparing after rounding
    // also works when Round(0) has already gone up.
    const Decimal perPack = rate.IsZero() ? Decimal::FromInteger(1) : rate;
    const Decimal packs = Decimal::Divide(qty, perPack, digits);
    const Decimal whole = packs.Round(0);
    return whole < packs ? whole + Decimal::FromInteger(1) : whole;
}

} // namespace

TPurOrderDM::TPurOrderDM(QObject* owner) : TPurEntryDM(owner, ObjType)
{
    UseProviders("Order");
    platform::remote::ServerConnection* connection = QXDllExport::AppServer;
    cdsCustAddress.SetRemoteServer(connection);
    // Only the provider is set here; LoadCustomerAddresses opens the list once a customer is
    // known.
    cdsCustAddress.SetProviderName(QStringLiteral("QX_BMListCustAddress"));
    UseServerHooks = true;
    ChangeBeginRoutine = QStringLiteral("P0330106");
    ChangeEndRoutine = QStringLiteral("P0330107");
    // A factory, not a form: the search form is built when this is called, with the parent given
    // then.
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TPurOrderFindFrom>(parent); };
}

TPurOrderDM::~TPurOrderDM()
{
    // The pickers get the host's widget as parent, not this module, so the module deletes them
    // itself. One that was never opened is null, and deleting null does nothing.
    delete m_requisitionPicker.data();
    delete m_salesDocPicker.data();
    delete m_salesLinePicker.data();
}

TSelReqitForm* TPurOrderDM::RequisitionPicker()
{
    // Built on first use and then kept. TakeRequisitionLines relies on that: it asks for the
    // picker again after exec() and reads the selection from the same form.
    if (!m_requisitionPicker) {
        m_requisitionPicker = TQXCustomForm::Create<TSelReqitForm>(Host() ? Host()->HostWidget() : nullptr);
        m_requisitionPicker->TemplateView = Host() ? Host()->LineView() : nullptr;
    }
    return m_requisitionPicker;
}

TSelRefdocForm* TPurOrderDM::SalesDocPicker()
{
    // Also kept between calls, because TakeSalesLines still asks it which kind of document was
    // checked after the dialog has closed.
    if (!m_salesDocPicker)
        m_salesDocPicker = TQXCustomForm::Create<TSelRefdocForm>(Host() ? Host()->HostWidget() : nullptr);
    return m_salesDocPicker;
}

TSelRefitForm* TPurOrderDM::SalesLinePicker()
{
    if (!m_salesLinePicker) {
        m_salesLinePicker = TQXCustomForm::Create<TSelRefitForm>(Host() ? Host()->HostWidget() : nullptr);
        m_salesLinePicker->TemplateView = Host() ? Host()->LineView() : nullptr;
    }
    return m_salesLinePicker;
}

// ------------------------------------------------------------------ new order and loading

void TPurOrderDM::EntryAfterInsert()
{
    // The base sets its defaults first, so where both set a field the order's value below stands.
    TPurEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    EntryData::SetIf(e, "DlvDate", Variant(QXDllExport::GetSysDate()));
    EntryData::SetIf(e, "DlvExValue", Variant(0));
    for (const char* name : {"ForDemand", "ToCustomer"})
        EntryData::SetIf(e, name, Variant(false));
    for (const char* name : {"UpdOpening", "DlvStatus", "InvoStatus", "IntoOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
}

void TPurOrderDM::LoadContacts()
{
    TPurEntryDM::LoadContacts();
    LoadCustomerAddresses();
    // A newly loaded document does not start in change mode, whatever the one before it was in.
    SetAmendment(false);
}

// ------------------------------------------------------------------ the customer's addresses

void TPurOrderDM::LoadCustomerAddresses()
{
    ClientDataSet& list = cdsCustAddress;
    list.Close();
    EntryData::Reopen(list, QStringLiteral("WHERE CustomerID = %1").arg(IntOf(cdsEntry, "CustomerID")));
    Field* relation = list.FindField(QStringLiteral("Relation"));
    if (!relation)
        return;
    // The client's copy only: nothing of this goes to the server.
    const bool readOnly = relation->ReadOnly();
    // The field may be read-only in the data set, so the lock is lifted for the loop and its
    // former state put back afterwards.
    relation->SetReadOnly(false);
    for (list.First(); !list.Eof(); list.Next()) {
        list.Edit();
        // The prefix marks each entry as a customer address. The list was reopened just above, so
        // it is added to fresh text and does not pile up over repeated loads.
        relation->SetAsString(QStringLiteral("客户地址：") + relation->AsString());
        list.Post();
    }
    list.MergeChangeLog();
    relation->SetReadOnly(readOnly);
    // The cursor is left on the first row on purpose: SetShipToForCustomer takes the current row
    // as the default address.
    list.First();
}

void TPurOrderDM::SetShipToForCustomer(bool forCustomer)
{
    if (!CanEdit())
        return;
    ClientDataSet& e = cdsEntry;
    // m_loading stays raised until the method is left, by whatever way, and then gets its earlier
    // value back, so a caller that had already raised it is not disturbed.
    const QScopedValueRollback<bool> loading(m_loading, true);
    PartLineRules::EnsureEdit(e);
    // Both fields are emptied first, so that a list without rows leaves no address from the
    // earlier choice.
    for (const char* name : {"ShipToID", "ShipTo"})
        if (Field* f = e.FindField(QLatin1String(name)))
            f->Clear();
    if (forCustomer) {
        if (!cdsCustAddress.Active())
            LoadCustomerAddresses();
        if (HasRow(cdsCustAddress)) {
            EntryData::SetIf(e, "ShipToID", EntryData::ValueOf(cdsCustAddress, "AddressID"));
            EntryData::SetIf(e, "ShipTo", EntryData::ValueOf(cdsCustAddress, "AddrDesc"));
        }
    } else if (HasRow(cdsFTAddress)) {
        // The plant case copies the header's own PayToID and PayTo; cdsFTAddress is only asked
        // whether it has a row, and its current row is not read.
        EntryData::SetIf(e, "ShipToID", EntryData::ValueOf(e, "PayToID"));
        EntryData::SetIf(e, "ShipTo", EntryData::ValueOf(e, "PayTo"));
    }
    e.Post();
}

void TPurOrderDM::ShipToChanged(int addressID)
{
    if (!CanEdit())
        return;
    ClientDataSet& e = cdsEntry;
    // Without a row or without ToCustomer the plant's list applies. Here -1 means no address and
    // clears the text, and so does an ID that the list does not hold.
    if (!HasRow(e) || !e.FieldByName(QStringLiteral("ToCustomer")).AsBoolean()) {
        // A closed list cannot be searched, so the text is left alone rather than cleared; -1
        // needs no list and goes on.
        if (addressID != -1 && !cdsFTAddress.Active())
            return;
        PartLineRules::EnsureEdit(e);
        if (addressID != -1 && cdsFTAddress.Locate(QStringLiteral("AddressID"), Variant(addressID)))
            EntryData::SetIf(e, "ShipTo", EntryData::ValueOf(cdsFTAddress, "AddrDesc"));
        else if (Field* f = e.FindField(QStringLiteral("ShipTo")))
            f->Clear();
        e.Post();
        return;
    }
    // Unlike the plant case above, -1 leaves the text of a direct-shipment order as it is. An
    // unknown ID still clears it.
    if (addressID == -1 || !cdsCustAddress.Active())
        return;
    PartLineRules::EnsureEdit(e);
    if (cdsCustAddress.Locate(QStringLiteral("AddressID"), Variant(addressID)))
        EntryData::SetIf(e, "ShipTo", EntryData::ValueOf(cdsCustAddress, "AddrDesc"));
    else if (Field* f = e.FindField(QStringLiteral("ShipTo")))
        f->Clear();
    e.Post();
}

void TPurOrderDM::DocTypeChanged(const QString& docType)
{
    (void)docType;
    // Closing is enough to force fresh data: SetShipToForCustomer loads the addresses again when
    // it finds the list inactive.
    if (CanEdit() && cdsCustAddress.Active())
        cdsCustAddress.Close();
}

void TPurOrderDM::ChangeLineUnit()
{
    // DemQty is handed over so that the demanded quantity is converted together with the line's
    // unit.
    ChangeLineUnitConverting({"DemQty"});
}

// ------------------------------------------------------------------ checks

bool TPurOrderDM::ValidateDocument()
{
    ClientDataSet& line = cdsItem;
    if (LineCount() <= 0) {
        ValidationText = EntryData::NoLinesText();
        return false;
    }
    // Stores the reason and returns false, so that each check can refuse the document in a single
    // return.
    const auto fail = [this](const QString& text) {
        ValidationText = text;
        return false;
    };
    RequestedDates::WalkRules rules;
    rules.emptyIsEarly = true;
    rules.keepWhenNoneLater = true;
    return RequestedDates::WalkLines(
        *this,
        [&](const QString& lead, const RequestedDates::LineDates& dates) {
            // The checks run as total, date, then maximum price, and the first failure returns, so
            // ValidationText names that one only. A free line, with a total of zero, is refused
            // here.
            if (Value(line, "ItTotalFC").IsZero())
                return fail(QStringLiteral("无效行总计"));
            if (dates.early)
                return fail(lead + QStringLiteral("的预交日期输入无效。"));
            return CheckMaximumPrice(lead);
        },
        rules);
}

void TPurOrderDM::ItReqDateChanged(const Variant& date)
{
    RequestedDates::RaiseExValue(*this, date);
}

// ------------------------------------------------------------------ copy from requisitions

bool TPurOrderDM::CopyRequisitionLines()
{
    ClientDataSet& e = cdsEntry;
    if (!HasRow(e) || !CanEdit())
        return false;
    TSelReqitForm* picker = RequisitionPicker();
    picker->lbPartner->setText(Text(e, "DocSuppName"));
    // The filter keeps lines of this plant in status N or Y with something still open. For plant
    // P1 the middle part reads FTCode = 'P1'; the quotes come from EntryData::Quoted. Null
    // quantities are left out too.
    picker->SetFixedWhere(QStringLiteral("(ItStatus = 'N' OR ItStatus = 'Y') AND FTCode = ") +
                          EntryData::Quoted(Text(e, "FTCode")) +
                          QStringLiteral(" AND (OpenQty > 0) AND (OpenQty IS NOT NULL)"));
    picker->SupplierID = IntOf(e, "SupplierID");
    if (picker->exec() != QDialog::Accepted)
        return false;
    TakeRequisitionLines();
    // Run once after the whole batch, because a share of the expenses depends on all the lines
    // together.
    DistributeExpenses();
    if (Host())
        Host()->RefreshShellActions();
    return true;
}

void TPurOrderDM::TakeRequisitionLines()
{
    TSelReqitForm* picker = RequisitionPicker();
    ClientDataSet& source = *picker->cdsData;
    const QList<Variant> rows = picker->SelectedRowIDs();
    ClientDataSet& line = cdsItem;
    ClientDataSet& e = cdsEntry;
    const QString plant = Text(e, "FTCode");
    const int qtyDigits = QXDllExport::SysDecimal.Quantities;
    RunLineBatch(
        [&] {
            for (const Variant& rowID : rows) {
                // Rows are found again by RowID, not by position, since Locate moves the cursor of
                // the picker's data. A row that is not found is skipped and the rest go on.
                if (!source.Locate(QStringLiteral("RowID"), rowID))
                    continue;
                // The line is first set up from the part alone; the copies below then put the
                // requisition's code, description and unit over it, so they must come after.
                AppendBuyItemLine(IntOf(source, "PartID"), plant);
                for (const char* field : {"PartCode", "ItDesc", "UMCode", "UMName"})
                    EntryData::CopyIf(line, source, field);
                // The rate divides the price below, so zero is replaced by 1 first.
                if (Value(line, "ExchRate").IsZero())
                    EntryData::SetIf(line, "ExchRate", Variant(1));
                const Decimal purPrice = Value(source, "PurPrice");
                // A purchase price above zero wins; zero or less falls back to Price.
                const Decimal asked = purPrice > Decimal() ? purPrice : Value(source, "Price");
                // With PurPrice 0, Price 70 and a rate of 7, the line gets 10, rounded to the
                // line's price decimals. Price and FixPrice start out equal.
                const Decimal price = Decimal::Divide(asked, Value(line, "ExchRate"), LinePriceDigits(line));
                PartLineRules::StoreIfPresent(line, "Price", price);
                PartLineRules::StoreIfPresent(line, "FixPrice", price);
                const Decimal qty = Value(source, "OpenQty");
                // The line starts fully open, with quantity, open quantity and demand all equal to
                // what the requisition still has open.
                for (const char* field : {"Qty", "OpenQty", "DemQty"})
                    PartLineRules::StoreIfPresent(line, field, qty);
                if (Field* req = line.FindField(QStringLiteral("ItReqDate")))
                    req->SetValue(source.FieldByName(QStringLiteral("DemDate")).Value());
                EntryData::SetIf(line, "BaseRef", Variant(QString()));
                EntryData::SetIf(line, "BaseType", Variant(3308));
                // BaseEntry and BaseIt together point back to the requisition's document and line,
                // under the BaseType set above.
                EntryData::SetIf(line, "BaseEntry", Variant(IntOf(source, "DocEntry")));
                EntryData::SetIf(line, "BaseIt", Variant(IntOf(source, "DocIt")));
                for (int i = 0; i < 10; ++i) {
                    const QByteArray name = QByteArray("DefProp") + QByteArray::number(i);
                    EntryData::CopyIf(line, source, name.constData());
                }
                // Packs are rounded up to whole ones here: 25 pieces at 10 per pack give 3.
                PartLineRules::StoreIfPresent(line, "PackQty",
                                              WholePacks(qty, Value(line, "PackUMRate"), qtyDigits));
                // Comes last, when price, quantity, base reference and packs are all in place.
                FinishNewLine();
            }
        },
        0);
    PartLineRules::EnsureEdit(e);
    EntryData::SetIf(e, "ForDemand", Variant(true));
    // The link to a sales document is dropped. With SalDocNum empty, the form's ShowShipToList
    // offers the plant's addresses again.
    for (const char* field : {"CustomerID", "SalDocNum", "SalDocType"})
        if (Field* f = e.FindField(QLatin1String(field)))
            f->Clear();
}

// ------------------------------------------------------------------ copy from sales documents

bool TPurOrderDM::CopySalesLines(bool directShipment)
{
    ClientDataSet& e = cdsEntry;
    if (!HasRow(e) || !CanEdit())
        return false;
    TSelRefdocForm* docs = SalesDocPicker();
    docs->SetFixedWhere(QStringLiteral("DocStatus = 'AC' AND UpdOpening <> 'C'"));
    // The header has room for one CustomerID, and TakeSalesLines takes it from the first row, so
    // direct shipment names the customer as the partner field. Plain purchase sets no such field.
    docs->OnePartnerField = directShipment ? QStringLiteral("CustomerID") : QString();
    if (docs->exec() != QDialog::Accepted)
        return false;
    TSelRefitForm* lines = SalesLinePicker();
    const SourceKind& kind = docs->CheckedKind();
    // The same line picker serves every kind of source document, so data left from an earlier call
    // is closed before the provider is changed.
    lines->cdsData->Close();
    lines->cdsData->SetProviderName(kind.lineProvider);
    // ChosenValue must be a complete condition, because further ones are appended with AND.
    // COALESCE turns a null open quantity into 0, which the test then leaves out; a negative one
    // passes.
    lines->SetFixedWhere(docs->ChosenValue +
                         QStringLiteral(" AND (ItStatus = 'N' OR ItStatus = 'Y') AND (COALESCE(OpenQty, 0) <> 0)"));
    lines->lbTitle->setText(kind.lineTitle + QStringLiteral("行"));
    lines->lbPartner->setText(docs->cdsData->Active() ? Text(*docs->cdsData, "DocCustName") : QString());
    const bool taken = lines->exec() == QDialog::Accepted;
    if (taken)
        TakeSalesLines(directShipment);
    DistributeExpenses();
    if (Host())
        Host()->RefreshShellActions();
    return taken;
}

void TPurOrderDM::TakeSalesLines(bool directShipment)
{
    TSelRefitForm* picker = SalesLinePicker();
    ClientDataSet& source = *picker->cdsData;
    const bool currentRate = picker->UseCurrentRate();
    const bool fromOrders = SalesDocPicker()->CheckedIndex() == 0;
    const QList<Variant> rows = picker->SelectedRowIDs();
    ClientDataSet& line = cdsItem;
    ClientDataSet& e = cdsEntry;
    const QString plant = Text(e, "FTCode");
    const bool sourcePriceRule = PurOption(QStringLiteral("PriceFor")).ToString().trimmed() == QLatin1String("5");
    QStringList numbers;
    Variant customer;
    RunLineBatch(
        [&] {
            // The old lines go only now, after the picker was accepted, and inside the same batch
            // as the new ones.
            if (directShipment)
                DeleteAllLines();
            for (const Variant& rowID : rows) {
                if (!source.Locate(QStringLiteral("RowID"), rowID))
                    continue;
                // An empty list of numbers marks the first row found; its customer becomes the
                // order's customer in a direct shipment.
                if (numbers.isEmpty())
                    customer = EntryData::ValueOf(source, "CustomerID");
                numbers << Text(source, "DocNum");
                line.Last();
                line.Append();
                EntryData::SetIf(line, "ItNum", Variant(LineCount() + 1));
                EntryData::SetIf(line, "DocIt", Variant(LineCount() + 1));
                const int partID = IntOf(source, "PartID");
                line.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
                OpenBuyItem(partID, plant);
                CopySourceLine(source, currentRate);
                // These three values are kept aside because ItemChanged works on the line as for a
                // newly entered item and may replace them.
                const Decimal copiedFix = Value(line, "FixPrice");
                const Decimal copiedPrice = Value(line, "Price");
                const Variant copiedRate = EntryData::ValueOf(line, "ExchRate");
                ItemChanged();
                PartLineRules::EnsureEdit(line);
                // A price the copy brought stays, unless the supplier's
                // source price rule gave one.
                const bool sourcePrice = sourcePriceRule && HasRow(cdsPrice) && !Value(cdsPrice, "Price").IsZero();
                // FixPrice alone decides, but both prices are put back together so that they still
                // match. If it was zero in the copy, the values after ItemChanged stay.
                if (!copiedFix.IsZero() && !sourcePrice) {
                    PartLineRules::StoreIfPresent(line, "FixPrice", copiedFix);
                    PartLineRules::StoreIfPresent(line, "Price", copiedPrice);
                }
                // The sales line's own rate, unless the current one was asked
                // for (another currency was converted at the order's rate).
                if (!currentRate && Text(source, "ItCur") == Text(e, "DocCur") && !copiedRate.IsEmpty() &&
                    !Value(source, "ExchRate").IsZero())
                    EntryData::SetIf(line, "ExchRate", copiedRate);
                const int digits = LinePackDigits(line);
                const QString salesUnit = Text(source, "UMCode");
                const QString unit = Text(line, "UMCode");
                const Decimal open = Value(source, "OpenQty");
                // The open quantity is converted from the sales unit to the line's unit before it
                // is rounded. With equal units, or no sales unit, it is taken as it is: 12.346
                // with two decimals becomes 12.35.
                const Decimal qty =
                    (salesUnit == unit || salesUnit.isEmpty() ? open : EntryLineTools::ConvertedQty(partID, salesUnit, unit, open))
                        .Round(digits);
                for (const char* field : {"Qty", "OpenQty", "DemQty"})
                    PartLineRules::StoreIfPresent(line, field, qty);
                if (source.FindField(QStringLiteral("ItReqDate")))
                    EntryData::CopyIf(line, source, "ItReqDate");
                // Unlike the copy from requisitions, part packs are kept: 25 pieces at 10 per pack
                // give 2.5, if the line has at least one pack decimal.
                PartLineRules::StoreIfPresent(
                    line, "PackQty", PartLineRules::SafeQuotient(qty, Value(line, "PackUMRate"), digits));
                EntryData::SetIf(line, "ToCustomer", Variant(directShipment));
                // Worked out only now, from the price that was finally kept and the converted
                // quantity: 10 times 2.5 gives 25. ValidateDocument refuses a line whose total is
                // zero.
                PartLineRules::StoreIfPresent(line, "ItTotalFC", Value(line, "Price") * qty);
                FinishNewLine();
            }
        },
        0);
    // No picked row was found, so there is no source to record, and the header fields and the
    // ship-to address stay as they are.
    if (numbers.isEmpty())
        return;
    {
        // The block ends the raised m_loading right after the post, before the address is set
        // below.
        const QScopedValueRollback<bool> loading(m_loading, true);
        PartLineRules::EnsureEdit(e);
        const QString list = numbers.join(u';');
        EntryData::SetIf(e, "ForDemand", Variant(false));
        // The null for plain purchase matters: it removes a customer left by an earlier
        // direct-shipment copy. SalDocNum is treated the same way.
        EntryData::SetIf(e, "CustomerID", directShipment ? customer : Variant::Null());
        EntryData::SetIf(e, "SalDocNum", directShipment ? Variant(list) : Variant::Null());
        EntryData::SetIf(e, "Remark", Variant(QStringLiteral("基于销售单 ") + list));
        EntryData::SetIf(e, "ToCustomer", Variant(directShipment));
        // The first kind in the document picker gives 8101, any other 8103. It is written for
        // plain purchase too, although SalDocNum is then null.
        EntryData::SetIf(e, "SalDocType", Variant(fromOrders ? 8101 : 8103));
        e.Post();
    }
    // The list may still hold another customer's addresses. Closing it makes the next call load
    // those of the CustomerID just posted, so the header must be stored first.
    cdsCustAddress.Close();
    SetShipToForCustomer(directShipment);
}

// ------------------------------------------------------------------ order change

void TPurOrderDM::EnterChangeMode()
{
    // Full access only (the base's amendment checks it); the supplier's row
    // in the module's reference look-up (on its server connection).
    BeginPartnerAmendment(cdsRef, QStringLiteral("QX_BMListSupplier"), "SuppBalance", true);
}

void TPurOrderDM::CancelLine()
{
    // SalDocNum is filled by a direct-shipment copy, so single lines of such an order are not
    // cancelled; the command returns without a message.
    if (!Text(cdsEntry, "SalDocNum").isEmpty())
        return;
    CancelAmendedLine();
}

void TPurOrderDM::AuditDocument()
{
    // Read before the base call, which may change the mode, so that the test afterwards knows how
    // the audit began.
    const bool changing = Amendment;
    TPurEntryDM::AuditDocument();
    // The change is ended only if it was under way and the order now stands in AC with nothing
    // unsaved. A failed or abandoned audit does not meet this, and the order stays in change mode.
    EndStoredAmendment(changing && HasRow(cdsEntry) && Text(cdsEntry, "DocStatus") == QLatin1String("AC") &&
                       !IsModified(false) && m_stateCode != 1);
}

bool TPurOrderDM::SaveDocument()
{
    const bool saved = TPurEntryDM::SaveDocument();
    // Only a successful save of an order in AC passes true here; a failed save passes false and
    // its result still goes back to the caller.
    EndStoredAmendment(saved && Text(cdsEntry, "DocStatus") == QLatin1String("AC"));
    return saved;
}

// ------------------------------------------------------------------ cancel

void TPurOrderDM::CancelDocument()
{
    // Type 03 is refused before the base's cancel is reached, so nothing of the order has changed
    // when the message appears. A missing row is left to the base.
    if (HasRow(cdsEntry) && Text(cdsEntry, "DocType") == QLatin1String("03")) {
        QXUtils::ShowInformation(QStringLiteral("不可以取消直运采购订单。"));
        return;
    }
    TPurEntryDM::CancelDocument();
}
