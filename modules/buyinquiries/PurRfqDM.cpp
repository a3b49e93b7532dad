// TPurRfqDM: providers, the header defaults of a new request, the hooks of
// the approving save and the import of requisition lines.

#include "modules/buyinquiries/PurRfqDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "documents/purchase/PurRequisitionPicker.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buyinquiries/PurRfqPickers.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <QLabel>

#include <algorithm>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

using DocArithmetic::Text;
using PartLineRules::Value;

using EntryData::IntOf;

// The whole calendar days from the session date to the demand date, at
// least 1 (a demand date today or past).
int DeliveryDays(const Variant& demandDate)
{
    // A line without a demand date gets the minimum of 1 day.
    if (demandDate.IsEmpty())
        return 1;
    // The session's date is used and not the workstation's clock.
    const QDate today = QXDllExport::GetSysDate().Date();
    const QDate demand = demandDate.ToDateTime().Date();
    // With a session date of 5 March, a demand on 12 March gives 7 days, and one on 1 March gives
    // -4, raised to 1. The type is named because daysTo returns a qint64 and the literal is an
    // int.
    return std::max<qint64>(1, today.daysTo(demand));
}

} // namespace

TPurRfqDM::TPurRfqDM(QObject* owner) : TPurEntryDM(owner, ObjType)
{
    UseProviders("Rfq");
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TPurRfqFindForm>(parent); };
    ImmediateStock = false;
}

TPurRfqDM::~TPurRfqDM()
{
    // Null when no import was ever started, and deleting null does nothing.
    delete m_requisitionPicker.data();
}

TSelReqitForm* TPurRfqDM::RequisitionPicker()
{
    // Created at the first import and then kept, so ImportDemand must set the supplier, filter and
    // caption again on each call.
    if (!m_requisitionPicker) {
        m_requisitionPicker = TQXCustomForm::Create<TSelReqitForm>(PickerParent());
        UseLineLooks(*m_requisitionPicker);
    }
    return m_requisitionPicker;
}

void TPurRfqDM::EntryAfterInsert()
{
    TPurEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    EntryData::SetIf(e, "ToSource", Variant(true));
    EntryData::SetIf(e, "TrnsTag", Variant(QStringLiteral("N")));
    // Needs the base's defaults to have run, as they come before this copy of DocDate.
    EntryData::CopyIf(e, "ValidFrom", e, "DocDate");
}

void TPurRfqDM::cdsEntryBeforeApplyUpdates()
{
    ClientDataSet& e = cdsEntry;
    // The server hooks run only for the save that approves: status "AC" while the state is not yet
    // 3. A draft, or a note already in state 3, is saved without them.
    UseServerHooks = DocState() != 3 && EntryData::HasRow(e) && Text(e, "DocStatus") == QLatin1String("AC");
    ImmediateStock = false;
}

// Returns true only when rows were chosen. No header row, a document that cannot be edited, a
// cancelled picker and an empty choice all give false and leave the lines as they are.
bool TPurRfqDM::ImportDemand()
{
    ClientDataSet& e = cdsEntry;
    if (!EntryData::HasRow(e) || !CanEdit())
        return false;
    // Posting moves the pending header values into the record before the picker reads them; Edit
    // then puts the header back into the state the user was in.
    if (e.State() != platform::dsBrowse) {
        e.Post();
        e.Edit();
    }
    TSelReqitForm* picker = RequisitionPicker();
    picker->lbPartner->setText(Text(e, "DocSuppName"));
    picker->SetFixedWhere(QStringLiteral("(ItStatus = 'N' or ItStatus = 'Y') AND FTCode = ") +
                          EntryData::Quoted(Text(e, "FTCode")));
    picker->SupplierID = IntOf(e, "SupplierID");
    if (picker->exec() != QDialog::Accepted)
        return false;
    const bool taken = !picker->SelectedRowIDs().isEmpty();
    TakeDemandLines(*picker);
    if (Host())
        Host()->RefreshShellActions();
    return taken;
}

void TPurRfqDM::TakeDemandLines(TSelReqitForm& picker)
{
    ClientDataSet& source = *picker.cdsData;
    const QList<Variant> rows = picker.SelectedRowIDs();
    // Nothing chosen: the request keeps its lines.
    if (rows.isEmpty())
        return;
    ClientDataSet& line = cdsItem;
    const QString plant = Text(cdsEntry, "FTCode");
    RunLineBatch(
        [&] {
            // The import replaces the lines, it does not add to them. The empty choice has already
            // returned above.
            DeleteAllLines();
            for (const Variant& rowID : rows) {
                // A chosen row that the source no longer holds is skipped and the others are still
                // taken.
                if (!source.Locate(QStringLiteral("RowID"), rowID))
                    continue;
                // Fills the new line from the part first; the requisition's own code, description
                // and unit then overwrite those values.
                AppendBuyItemLine(IntOf(source, "PartID"), plant);
                for (const char* field : {"PartCode", "ItDesc", "UMCode", "UMName"})
                    EntryData::CopyIf(line, source, field);
                const Decimal qty = Value(source, "Qty");
                PartLineRules::StoreIfPresent(line, "Qty", qty);
                PartLineRules::StoreIfPresent(line, "OpenQty", qty);
                const Decimal purPrice = Value(source, "PurPrice");
                // The purchase price counts only when it is above 0; otherwise the requisition's
                // Price is taken.
                const Decimal asked = purPrice > Decimal() ? purPrice : Value(source, "Price");
                const Decimal rate = Value(line, "ExchRate");
                // Converts the price into the line's currency: 70 at a rate of 7 gives 10. A rate
                // of 0 counts as 1, which keeps the price and avoids a division by zero.
                const Decimal price =
                    Decimal::Divide(asked, rate.IsZero() ? Decimal::FromInteger(1) : rate, LinePriceDigits(line));
                PartLineRules::StoreIfPresent(line, "Price", price);
                PartLineRules::StoreIfPresent(line, "FixPrice", price);
                EntryData::SetIf(line, "DlvDays", Variant(DeliveryDays(source.FieldByName(QStringLiteral("DemDate")).Value())));
                // Whole packs only: 12 pieces at a pack rate of 5 give 2.4, stored as 2.
                PartLineRules::StoreIfPresent(
                    line, "PackQty", PartLineRules::SafeQuotient(qty, Value(line, "PackUMRate"), LinePackDigits(line)).Round(0));
                // Multiplies the price already rounded for the line, so the total agrees with the
                // Price and Qty stored there.
                PartLineRules::StoreIfPresent(line, "ItTotalFC", price * qty);
                // Comes last, when quantity, price and total are in place.
                FinishNewLine();
            }
        },
        0);
}
