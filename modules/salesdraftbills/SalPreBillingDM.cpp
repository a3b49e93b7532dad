// TSalPreBillingDM: providers, the defaults of a new pre-billing document,
// the copy from orders and the save flags.

#include "modules/salesdraftbills/SalPreBillingDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/SourceTakeOver.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/salesdraftbills/SalPreBillingPickers.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

using DocArithmetic::Text;

// What the order copy takes from the order line as it stands (Algorithms
// of the copy: prices and discount, units, currency and format, tax,
// plant and warehouse, bar code, serial string and the property values).
constexpr const char* CopiedFields[] = {"PartCode", "ItDesc",   "UMCode",   "UMName",   "FixPrice", "DiscPrcnt",
                                        "Price",    "ItCur",    "FormatStr", "DeciDigit", "ExchRate", "TaxID",
                                        "TaxPrcnt", "FTCode",   "WHCode",   "WHName",   "CodeBars", "SerialNum",
                                        "DefProp0", "DefProp1", "DefProp2", "DefProp3", "DefProp4", "DefProp5",
                                        "DefProp6", "DefProp7", "DefProp8", "DefProp9"};

Decimal Number(const ClientDataSet& ds, const char* name)
{
    return PartLineRules::Exact(ds.FindField(QLatin1String(name)));
}

} // namespace

TSalPreBillingDM::TSalPreBillingDM(QObject* owner) : TSalEntryDM(owner, ObjType)
{
    cdsEntry.SetProviderName(QStringLiteral("QX_SALDocPreBilling"));
    cdsItem.SetProviderName(QStringLiteral("QX_SALDocPreBillingIt"));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_SALPreBillingNavigation"));
    cdsExpns.SetProviderName(QStringLiteral("QX_SALDocPreBillingExpns"));
    // The handler needs neither the dataset nor the Variant passed to it; it only sets flags on
    // this module, reached through the captured pointer.
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TSalPreBillingFindForm>(parent); };
}

TSalPreBillingDM::~TSalPreBillingDM()
{
    // Both pickers are created without a parent, so they are freed here. A QPointer turns null
    // once its dialog is destroyed elsewhere, and deleting null does nothing, so a picker never
    // opened is no special case.
    delete m_linePicker.data();
    delete m_docPicker.data();
}

void TSalPreBillingDM::CancelDocument() {}
void TSalPreBillingDM::RestoreDocument() {}
void TSalPreBillingDM::CloseDocument() {}

void TSalPreBillingDM::EntryAfterInsert()
{
    // The base defaults go first, so that the values set below win where both write the same
    // field.
    TSalEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"UpdInvntry", "UpdOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    // The time of day is dropped before the days are added: a session date of 2026-03-09 gives
    // 2026-04-08.
    EntryData::SetIf(e, "FixDate", Variant(QXDllExport::GetSysDate().DateOnly().AddDays(30)));
}

void TSalPreBillingDM::cdsEntryBeforeApplyUpdates()
{
    // The balance fixed at approval is the server's (its approving mark);
    // nothing moves in stock, so no batch or serial record either.
    UseServerHooks = true;
    ImmediateStock = false;
    StockMark = QStringLiteral("-");
}

TSelRefdocForm* TSalPreBillingDM::DocPicker()
{
    // Created on first use and kept, so that TakeOrderLines reads its choice from the same dialog
    // CopyFromOrders ran. A dialog destroyed in between is built anew, without that choice.
    if (!m_docPicker)
        m_docPicker = TQXCustomForm::Create<TSelRefdocForm>(nullptr);
    return m_docPicker;
}

TSelRefitForm* TSalPreBillingDM::LinePicker()
{
    if (!m_linePicker) {
        m_linePicker = TQXCustomForm::Create<TSelRefitForm>(nullptr);
    }
    return m_linePicker;
}

// ------------------------------------------------------------------ copy from orders

QString TSalPreBillingDM::OrderCondition() const
{
    const ClientDataSet& e = cdsEntry;
    const Field* customer = e.FindField(QStringLiteral("CustomerID"));
    // A missing or null customer becomes 0. The codes are quoted because they go into the
    // condition as text: customer 9, G1 and S1 give CustomerID = 9 AND OGCode = 'G1' AND SOCode =
    // 'S1'. Both codes are filled in by one arg call, so a percent sign in the first is not taken
    // for the second's placeholder.
    return QStringLiteral("CustomerID = %1 AND OGCode = %2 AND SOCode = %3")
        .arg(customer && !customer->IsNull() ? customer->AsInteger() : 0)
        .arg(EntryData::Quoted(Text(e, "OGCode")), EntryData::Quoted(Text(e, "SOCode")));
}

bool TSalPreBillingDM::CopyFromOrders()
{
    // Without a header row there is no customer to select orders by, so no picker is created.
    if (!EntryData::HasRow(cdsEntry))
        return false;
    return SourceTakeOver::Run(*this, *DocPicker(), *LinePicker(), false, {OrderCondition(), QStringLiteral("DocCustName")},
                               PreBillingSources().docPickerTitle, PreBillingSources().linePickerTitle,
                               [this] { TakeOrderLines(); });
}

Decimal TSalPreBillingDM::WholePacks(const Decimal& packs, int digits)
{
    // Truncated, plus 1 when a fraction remained.
    const Decimal rounded = packs.Round(digits);
    // Round(0) may go away from zero, so the branches below step back by one to get the truncated
    // value. With 2 digits, 2.75 rounds to 3, steps back to 2 and ends as 3; 2.006 becomes 2.01
    // and ends as 3, while 2.0001 becomes 2.00 and stays 2.
    Decimal whole = rounded.Round(0);
    const Decimal one = Decimal::FromInteger(1);
    if (rounded.Sign() >= 0 && whole > rounded)
        whole = whole - one;
    else if (rounded.Sign() < 0 && whole < rounded)
        whole = whole + one;
    return whole == rounded ? whole : whole + one;
}

void TSalPreBillingDM::TakeOrderLines()
{
    TSelRefdocForm* docs = DocPicker();
    TSelRefitForm* picker = LinePicker();
    ClientDataSet& source = *picker->cdsData;
    // Taken before the loop, whose Locate calls move the source's cursor.
    const QList<Variant> rows = picker->SelectedRowIDs();
    ClientDataSet& line = cdsItem;
    const int digits = QXDllExport::SysDecimal.Quantities;
    RunLineBatch(
        [&] {
            // The old lines go before the first row is looked up, so an empty selection leaves the
            // document without lines, and a row that is not found is skipped without bringing one
            // back.
            DeleteAllLines();
            for (const Variant& rowID : rows) {
                if (!source.Locate(QStringLiteral("RowID"), rowID))
                    continue;
                // The line is appended first, so that the order's own prices, tax and warehouse
                // then overwrite what the append filled in.
                AppendPartnerLine(source.FieldByName(QStringLiteral("PartID")).AsInteger(), true);
                for (const char* name : CopiedFields)
                    EntryData::CopyIf(line, source, name);
                // The open quantity counts, not the ordered one: an order line of 10 with 4 open
                // is copied as 4. A line with nothing open is still copied, with quantity 0.
                const Decimal open = Number(source, "OpenQty");
                for (const char* name : {"Qty", "OpenQty"})
                    PartLineRules::Store(line.FieldByName(QLatin1String(name)), open);
                // Has to follow the field copy, which brings the order's rate, possibly 0, into
                // the line.
                if (Field* rate = line.FindField(QStringLiteral("ExchRate")); rate && Number(line, "ExchRate").IsZero())
                    rate->SetAsInteger(1);
                line.FieldByName(QStringLiteral("BaseType")).SetValue(source.FieldByName(QStringLiteral("ObjType")).Value());
                // BaseRef is the readable reference, such as SO80-1, built from ItNum; BaseEntry
                // and BaseIt below hold the key, and BaseIt comes from DocIt instead.
                line.FieldByName(QStringLiteral("BaseRef")).SetAsString(Text(source, "DocNum") + u'-' + Text(source, "ItNum"));
                line.FieldByName(QStringLiteral("BaseEntry")).SetValue(source.FieldByName(QStringLiteral("DocEntry")).Value());
                line.FieldByName(QStringLiteral("BaseIt")).SetValue(source.FieldByName(QStringLiteral("DocIt")).Value());
                if (Field* pack = line.FindField(QStringLiteral("PackQty"))) {
                    // Needs the UMCode copied above; PackUM is not among the copied fields. With
                    // packs of 4, 10 pieces convert to 2.5 and are stored as 3 packs, 8 pieces as
                    // 2.
                    const double packs = QXDllExport::ConvertUnitQty(line.FieldByName(QStringLiteral("PartID")).AsInteger(),
                                                                     Text(line, "UMCode"), Text(line, "PackUM"),
                                                                     open.ToDouble());
                    PartLineRules::Store(*pack, WholePacks(Decimal::FromDouble(packs), digits));
                }
                FinishNewLine();
            }
        },
        0);
    ClientDataSet& e = cdsEntry;
    // The header may be in browse state here, so it is put into edit before the write. The
    // picker's text replaces any earlier remark.
    PartLineRules::EnsureEdit(e);
    e.FieldByName(QStringLiteral("Remark")).SetAsString(docs->RemarkText);
}
