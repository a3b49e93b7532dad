// TPurEntryDM: the take-over of a supplier's source lines, one engine for
// the receipt and the invoice (each names its rules).

#include "documents/purchase/PurEntryDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryLineTools.h"
#include "documents/entry/SourcePickers.h"
#include "documents/entry/SourceTakeOver.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

using DocArithmetic::Text;
using PartLineRules::Value;

// A missing column and a null value both count as false, so callers need not know which columns a
// dataset has.
bool Flag(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() && f->AsBoolean();
}

using EntryData::IntOf;

// The decimals of a copied line's packs: 0 for whole packs, else its
// QtyDecimal; the session's without that column or value.
int PackDigits(const ClientDataSet& line)
{
    // The whole-pack flag wins over QtyDecimal: a line with the flag set and QtyDecimal 3 still
    // gets 0 digits.
    if (Flag(line, "PackQtyToInt"))
        return 0;
    const Field* digits = line.FindField(QStringLiteral("QtyDecimal"));
    return digits && !digits->IsNull() && !digits->AsString().isEmpty() ? digits->AsInteger()
                                                                        : QXDllExport::SysDecimal.Quantities;
}

// Does nothing unless both datasets have their column, so one list of copies serves sources with
// different columns.
void CopyField(ClientDataSet& line, const char* to, const ClientDataSet& source, const char* from)
{
    Field* f = line.FindField(QLatin1String(to));
    const Field* g = source.FindField(QLatin1String(from));
    if (f && g)
        f->SetValue(g->Value());
}

} // namespace

// Leaves the new row current and in edit state, which the take-over relies on when it copies the
// source's values over the item's defaults.
void TPurEntryDM::AppendBuyItemLine(int partID, const QString& plant)
{
    ClientDataSet& line = cdsItem;
    line.Last();
    line.Append();
    EntryData::SetIf(line, "ItNum", Variant(LineCount() + 1));
    EntryData::SetIf(line, "DocIt", Variant(LineCount() + 1));
    line.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
    // The item's data is opened for the PartID just stored, and before ItemChanged, which works on
    // the new line's item.
    OpenBuyItem(partID, plant);
    ItemChanged();
    PartLineRules::EnsureEdit(line);
}

QWidget* TPurEntryDM::PickerParent() const
{
    return Host() ? Host()->HostWidget() : nullptr;
}

void TPurEntryDM::UseLineLooks(TSelRefItForm& lines) const
{
    lines.TemplateView = Host() ? Host()->LineView() : nullptr;
}

// Returns false without opening a picker when the header has no row. The callback captures the
// pickers and rules by reference, so it is only valid while this call runs.
bool TPurEntryDM::RunSupplierSources(TSelRefDocForm& docs, TSelRefItForm& lines, bool copyMode, const QString& docTitle,
                                     const QString& lineTitle, const TakeOverRules& rules)
{
    ClientDataSet& e = cdsEntry;
    if (!EntryData::HasRow(e))
        return false;
    // Posting writes pending header edits into the row before the pickers work from it; Edit then
    // puts the header back in the state the user had.
    if (e.State() != platform::dsBrowse) {
        e.Post();
        e.Edit();
    }
    // Limits the sources to the header's supplier and plant: supplier 42 gives "SupplierID = 42
    // AND FTCode = " followed by the quoted plant code.
    const SourceTakeOver::Partner supplier{QStringLiteral("SupplierID = ") + QString::number(IntOf(e, "SupplierID")) +
                                               QStringLiteral(" AND FTCode = ") + EntryData::Quoted(Text(e, "FTCode")),
                                           QStringLiteral("DocSuppName")};
    return SourceTakeOver::Run(*this, docs, lines, copyMode, supplier, docTitle, lineTitle,
                               [&] { TakeSourceLines(lines, copyMode, docs.RemarkText, rules); });
}

// Each selected row becomes a new item line that first takes the item's defaults, then the
// source's values, then the quantities and references of the mode, and last the rules' own
// changes. Copy mode cuts the link to the source, while pick mode keeps it.
void TPurEntryDM::TakeSourceLines(TSelRefItForm& picker, bool copyMode, const QString& remark, const TakeOverRules& rules)
{
    ClientDataSet& source = *picker.cdsData;
    const bool currentRate = picker.UseCurrentRate();
    const QList<Variant> rows = picker.SelectedRowIDs();
    // The quantity the picker offered in pick mode: OpenQty, or what an
    // invoice line still has returnable (OReturnQty).
    const QByteArray offered = picker.QtyField().toLatin1();
    // True only in pick mode with a quantity column other than OpenQty, such as OReturnQty; the
    // quantity must then be read from that column.
    const bool ownQuantity = !copyMode && !offered.isEmpty() && offered != "OpenQty";
    // Nothing chosen: the document keeps its lines.
    if (rows.isEmpty())
        return;
    ClientDataSet& line = cdsItem;
    const QString plant = Text(cdsEntry, "FTCode");
    RunLineBatch(
        [&] {
            // Runs only after the empty selection has returned, because DeleteAllLines would
            // otherwise cost the document its lines.
            if (rules.append)
                TrimItemRows();
            else
                DeleteAllLines();
            for (const Variant& rowID : rows) {
                // A selected row that is no longer in the source data is skipped, and the others
                // are still taken.
                if (!source.Locate(QStringLiteral("RowID"), rowID))
                    continue;
                AppendBuyItemLine(IntOf(source, "PartID"), plant);
                // Must follow AppendBuyItemLine, whose item change would otherwise overwrite the
                // source's values with defaults.
                CopySourceLine(source, currentRate);
                if (copyMode || ownQuantity) {
                    for (const char* name : {"BaseRef", "BaseType", "BaseEntry", "BaseIt", "WaitQty", "OrdEntry", "OrdIt",
                                             "OrdRef", "OrdDate"}) {
                        // A returnable quantity keeps its references.
                        if (ownQuantity && qstrcmp(name, "WaitQty") != 0)
                            continue;
                        if (Field* f = line.FindField(QLatin1String(name)))
                            f->Clear();
                    }
                    // With 10 invoiced and OReturnQty 4, a pick stores 4 in Qty and OpenQty; a
                    // copy takes the source's full Qty instead.
                    const Decimal qty = Value(source, ownQuantity ? offered.constData() : "Qty");
                    PartLineRules::StoreIfPresent(line, "Qty", qty);
                    PartLineRules::StoreIfPresent(line, "OpenQty", qty);
                    // Packs are recomputed from the new quantity: 30 at a PackUMRate of 12 with 2
                    // digits gives 2.5.
                    PartLineRules::StoreIfPresent(
                        line, "PackQty", PartLineRules::SafeQuotient(qty, Value(line, "PackUMRate"), PackDigits(line)));
                }
                if (!copyMode) {
                    // An ordinary pick waits for its whole quantity; for a returnable quantity
                    // WaitQty was cleared above and stays so.
                    if (!ownQuantity)
                        PartLineRules::StoreIfPresent(line, "WaitQty", Value(line, "Qty"));
                    if (rules.takesAccounts && rules.takesAccounts(source)) {
                        CopyField(line, "BaseCreditAcctID", source, "CreditAcctID");
                        CopyField(line, "BaseDebitAcctID", source, "DebitAcctID");
                    }
                    // 3301 is the purchase order, the one source type whose ToCustomer is carried
                    // over.
                    if (rules.orderToCustomer && Text(source, "ObjType") == QLatin1String("3301"))
                        CopyField(line, "ToCustomer", source, "ToCustomer");
                }
                // Called before the total is computed, so a Price or Qty changed by the rule is
                // included in ItTotalFC.
                if (rules.finishLine)
                    rules.finishLine(line);
                PartLineRules::StoreIfPresent(line, "ItTotalFC", Value(line, "Price") * Value(line, "Qty"));
                FinishNewLine();
            }
        },
        0);
    // An appending take-over ends on the last line.
    if (rules.append && LineCount() > 0)
        line.SetRecNo(LineCount());
    if (!copyMode) {
        // Only a pick writes the remark naming its sources; a copy leaves the header's remark
        // alone. The header may be in browse state here and must be in edit before the field is
        // set.
        ClientDataSet& e = cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QStringLiteral("Remark")).SetAsString(remark);
    }
}

// Converts the named quantities when the user's choice really changed the unit. The qualified
// calls to ChangeLineUnit bypass virtual dispatch, so an override can call this method without
// recursing into itself.
void TPurEntryDM::ChangeLineUnitConverting(std::initializer_list<const char*> quantities)
{
    ClientDataSet& line = cdsItem;
    if (!EntryData::HasRow(line)) {
        TPurEntryDM::ChangeLineUnit();
        return;
    }
    const int partID = IntOf(line, "PartID");
    // Must be read before ChangeLineUnit, which replaces the code; the conversion needs both the
    // old unit and the new one.
    const QString before = Text(line, "UMCode");
    TPurEntryDM::ChangeLineUnit();
    const QString after = Text(line, "UMCode");
    if (LineCount() <= 0 || after == before)
        return;
    for (const char* name : quantities) {
        const Decimal qty = Value(line, name);
        if (qty.IsZero())
            continue;
        PartLineRules::EnsureEdit(line);
        PartLineRules::StoreIfPresent(line, name, EntryLineTools::ConvertedQty(partID, before, after, qty));
    }
}

// Brings the account payment and the balances into line with the document payment: a DocTotal of
// 1000 with 300 paid gives AcctPayment 300 and DocBalance 700.
void TPurEntryDM::FixPaymentForApproval(std::initializer_list<const char*> zeroed)
{
    ClientDataSet& e = cdsEntry;
    PartLineRules::EnsureEdit(e);
    const auto amount = [&e](const char* name) { return PartLineRules::Exact(e.FindField(QLatin1String(name))); };
    const auto store = [&e](const char* name, const Decimal& value) {
        if (Field* f = e.FindField(QLatin1String(name)))
            PartLineRules::Store(*f, value);
    };
    const Decimal paid = amount("DocPayment");
    const Decimal paidFC = amount("DocPaymentFC");
    store("DocPayment", paid);
    store("DocPaymentFC", paidFC);
    store("AcctPayment", paid);
    store("AcctPaymentFC", paidFC);
    store("DocBalance", amount("DocTotal") - paid);
    store("DocBalanceFC", amount("DocTotalFC") - paidFC);
    // Zeroed last, so a field named here can still feed the balances above.
    for (const char* name : zeroed)
        store(name, Decimal());
    EntryData::CopyIf(e, "FixDate", e, "DueDate");
}
