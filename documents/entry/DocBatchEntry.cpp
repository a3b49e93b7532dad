// Batch line entry of the trade documents: the quantity spread over marked
// lines, one list price for every line, lines appended from the partner's
// item list (typed quantities or ticked items) and a line's partner item
// number by picker or typed.
//
// Every batch runs in the line-command frame (current line posted, controls
// off, blank rows trimmed, padded again and restored at the end, also after
// a failure). A failure keeps the lines processed before it: each of them
// left the totals, changed and entered them again. Each changed line is
// taken out of the totals, changed, recomputed and added again; a new line
// goes after the last one and is counted. The fees are spread again after
// the quantity and price batches (also after Cancel) and after an accepted
// batch input or pick.
#include "documents/entry/DocEntryDM.h"
#include "documents/entry/DocLineFrame.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/BatchEntryForms.h"
#include "documents/entry/EntryData.h"
#include "documents/dialogs/SelPartSourceForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/EnterPartForm.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelPartGForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QPointer>
#include <QScopedValueRollback>
#include <map>

using EntryData::HasRow;
using EntryData::MessageOf;
using EntryData::PostChanges;
using PartLineRules::EnsureEdit;
using PartLineRules::Exact;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

// The dialogs and pickers of the batch entry, made on first use.
struct TDocEntryDM::BatchDialogs {
    // The slots are QPointers because the forms are created with the host's widget as owner: if
    // that widget destroys a form first, its slot turns null by itself.
    QPointer<TEnterMQtyForm> quantities;
    QPointer<TEnterMPriceForm> price;
    QPointer<TEnterSuppPartForm> supplierList;
    QPointer<TEnterCustPartForm> customerList;
    QPointer<TSelSuppPartGForm> supplierPick;
    QPointer<TSelCustPartGForm> customerPick;
    QPointer<TSelSuppPartForm> supplierPart;
    QPointer<TSelCustPartForm> customerPart;
    // Deletes the forms that still exist. A slot whose form is already gone reads null, and
    // deleting null does nothing, so no form is destroyed twice.
    ~BatchDialogs()
    {
        delete quantities.data();
        delete price.data();
        delete supplierList.data();
        delete customerList.data();
        delete supplierPick.data();
        delete customerPick.data();
        delete supplierPart.data();
        delete customerPart.data();
    }
};

// Defined after the struct is complete, so that delete runs its destructor. Code that sees only
// the declaration of BatchDialogs can then still hold the pointer.
void TDocEntryDM::BatchDialogsDeleter::operator()(BatchDialogs* dialogs) const
{
    delete dialogs;
}

// Creates the empty set of slots on first use; the forms themselves are made one by one through
// Made.
TDocEntryDM::BatchDialogs& TDocEntryDM::GetBatchDialogs()
{
    if (!m_batchDialogs)
        m_batchDialogs.reset(new BatchDialogs);
    return *m_batchDialogs;
}

namespace {

QWidget* Owner(TDocEntryHost* host)
{
    return host ? host->HostWidget() : nullptr;
}

// Returns the form in the slot and creates it when the slot is empty, either on first use or after
// the form was destroyed elsewhere. The same form serves later calls, so callers must set its
// conditions and views again before each exec. The host matters only at creation.
template <class Form>
Form& Made(QPointer<Form>& slot, TDocEntryHost* host)
{
    if (!slot)
        slot = TQXCustomForm::Create<Form>(Owner(host));
    return *slot;
}

// Copies between fields that may have different names and does nothing when either one is missing,
// so callers can list optional fields without testing them.
void Copy(ClientDataSet& to, const ClientDataSet& from, const char* toName, const char* fromName)
{
    Field* t = to.FindField(QLatin1String(toName));
    const Field* f = from.FindField(QLatin1String(fromName));
    if (t && f)
        t->SetValue(f->Value());
}

// A list row's prices (local) into the line's currency, at its digits: a
// price or fee of 0 and a rate of 0 change nothing; Price := FixPrice.
void TakeListedPrices(ClientDataSet& line, const ClientDataSet& row)
{
    // Rate and digits come from the line, so its currency must be settled before this runs. A
    // missing or null DeciDigit means 2 decimals.
    const Decimal rate = Exact(line.FindField(QStringLiteral("ExchRate")));
    const Field* deci = line.FindField(QStringLiteral("DeciDigit"));
    const int digits = deci && !deci->IsNull() ? deci->AsInteger() : 2;
    const Decimal price = Exact(row.FindField(QStringLiteral("Price")));
    const Decimal fee = Exact(row.FindField(QStringLiteral("FeePrice")));
    if (!rate.IsZero()) {
        // A listed price of 70 at a rate of 7 with 2 digits becomes 10.00. When the list has no
        // price, the FixPrice already on the line stays.
        if (!price.IsZero())
            PartLineRules::Store(line.FieldByName(QStringLiteral("FixPrice")), Decimal::Divide(price, rate, digits));
        if (Field* f = line.FindField(QStringLiteral("FeePrice")); f && !fee.IsZero())
            PartLineRules::Store(*f, Decimal::Divide(fee, rate, digits));
    }
    // Runs in every case, so Price equals FixPrice even when nothing was taken from the list.
    line.FieldByName(QStringLiteral("Price")).SetValue(line.FieldByName(QStringLiteral("FixPrice")).Value());
}

int SessionQtyDigits()
{
    return QXDllExport::SysDecimal.Quantities;
}

} // namespace

// Common gate of the batch commands: the document is editable, the access level is not 0 and the
// lines are open.
bool TDocEntryDM::BatchAllowed()
{
    return CanEdit() && m_accessLevel != 0 && cdsItem.Active();
}

// ------------------------------------------------------------------ quantity spread

void TDocEntryDM::EnterMultiQty()
{
    // Spreads quantities through a dialog that works on its own copy of the lines; the document's
    // lines change only after the dialog is accepted.
    if (!BatchAllowed())
        return;
    // Pending edits are posted first, so the copy given to the dialog includes what was just
    // typed.
    PostChanges(cdsItem);
    TEnterMQtyForm& dialog = Made(GetBatchDialogs().quantities, m_host);
    dialog.ReferenceView = m_host ? m_host->LineView() : nullptr;
    {
        // The inner block ends the wait state before the dialog opens; without it the wait would
        // last as long as the dialog.
        const QXDllExport::WaitScope wait;
        dialog.SetLines(cdsItem, m_lineCount);
    }
    if (dialog.exec() == QDialog::Accepted)
        TakeSpreadQuantities(*dialog.cdsData);
    DistributeExpenses();
    if (m_host)
        m_host->RefreshShellActions();
}

void TDocEntryDM::TakeSpreadQuantities(ClientDataSet& copy)
{
    // The row to return to is read as an argument, before the batch starts moving the cursor.
    RunLineBatch(
        [&] {
            // The lines by DocIt.
            std::map<int, int> rowOf;
            // DocIt ties a dialog row to its document line, so the dialog may sort or filter its
            // copy freely. Should a DocIt occur twice, the later line wins. Only the counted lines
            // are mapped, not the blank rows behind them.
            for (int row = 1; row <= m_lineCount; ++row) {
                cdsItem.SetRecNo(row);
                rowOf[cdsItem.FieldByName(QStringLiteral("DocIt")).AsInteger()] = row;
            }
            const int digits = SessionQtyDigits();
            // Takes rows hidden by a filter in the dialog as well; otherwise their quantities
            // would be lost without notice.
            copy.SetFiltered(false);
            for (copy.First(); !copy.Eof(); copy.Next()) {
                const auto found = rowOf.find(copy.FieldByName(QStringLiteral("DocIt")).AsInteger());
                // A copied row whose DocIt has no counted line is passed over.
                if (found == rowOf.end())
                    continue;
                cdsItem.SetRecNo(found->second);
                ChangeCountedLine([&] {
                    // The old quantity must be read before Qty is overwritten below, because the
                    // new open quantity is worked out from the old quantity, the old open quantity
                    // and the new quantity.
                    const Decimal oldQty = Exact(cdsItem.FindField(QStringLiteral("Qty")));
                    const Decimal newQty = Exact(copy.FindField(QStringLiteral("Qty")));
                    const Decimal pack = Exact(copy.FindField(QStringLiteral("PackQty")));
                    Copy(cdsItem, copy, "PackQty", "PackQty");
                    if (Field* open = cdsItem.FindField(QStringLiteral("OpenQty")))
                        PartLineRules::Store(*open, BatchEntryForms::OpenAfterChange(oldQty, Exact(open), newQty));
                    PartLineRules::Store(cdsItem.FieldByName(QStringLiteral("Qty")), newQty);
                    // The pack rate follows from the two quantities: 120 in 10 packs gives 12.
                    // With a pack quantity of 0 there is nothing to divide by and the old rate
                    // stays.
                    if (Field* rate = cdsItem.FindField(QStringLiteral("PackUMRate")); rate && !pack.IsZero())
                        PartLineRules::Store(*rate, Decimal::Divide(newQty, pack, digits));
                });
            }
        },
        cdsItem.RecNo());
}

// ------------------------------------------------------------------ price batch

void TDocEntryDM::EnterBatchInfoPrice()
{
    // Asks for one price and puts it on the lines that carry an item. Needs the InfPrice column in
    // the line view, since the dialog takes its display format from there; without a view or that
    // column nothing opens.
    if (!BatchAllowed())
        return;
    platform::ui::GridView* view = m_host ? m_host->LineView() : nullptr;
    const platform::ui::GridColumn* column = view ? view->ColumnByFieldName(QStringLiteral("InfPrice")) : nullptr;
    if (!column)
        return;
    PostChanges(cdsItem);
    TEnterMPriceForm& dialog = Made(GetBatchDialogs().price, m_host);
    const Field* inf = cdsItem.FindField(QStringLiteral("InfPrice"));
    // The input precision is that of the field, or 6 when the field is missing or states none.
    dialog.SetFormat(column->DisplayFormat(), inf && inf->Precision() > 0 ? inf->Precision() : 6);
    if (dialog.exec() == QDialog::Accepted)
        ApplyBatchPrice(dialog.Value());
    DistributeExpenses();
    if (m_host)
        m_host->RefreshShellActions();
}

void TDocEntryDM::ApplyBatchPrice(const Decimal& price)
{
    RunLineBatch(
        [&] {
            for (int row = 1; row <= m_lineCount; ++row) {
                cdsItem.SetRecNo(row);
                const Field* part = cdsItem.FindField(QStringLiteral("PartID"));
                // Lines without an item are left as they are and keep their place in the totals.
                if (!part || part->AsInteger() <= 0)
                    continue;
                ChangeCountedLine([&] {
                    PartLineRules::Store(cdsItem.FieldByName(QStringLiteral("InfPrice")), price);
                    // The entered price goes into InfPrice as it stands, while FixPrice and Price
                    // include the line's own fee: 10 with a fee of 0.5 gives 10.5. Lines with
                    // different fees therefore end up with different prices.
                    const Decimal fix = price + Exact(cdsItem.FindField(QStringLiteral("FeePrice")));
                    PartLineRules::Store(cdsItem.FieldByName(QStringLiteral("FixPrice")), fix);
                    PartLineRules::Store(cdsItem.FieldByName(QStringLiteral("Price")), fix);
                    // The discount is emptied because Price has just been set equal to FixPrice,
                    // and an old percentage would contradict that.
                    if (Field* disc = cdsItem.FindField(QStringLiteral("DiscPrcnt")))
                        disc->Clear();
                });
            }
        },
        cdsItem.RecNo());
}

// Frame for changing one line that is already counted. The callback only writes fields of the
// current row; editing, posting, recalculation and totals are handled here. It must not move the
// cursor, or the totals would lose one line and gain another.
void TDocEntryDM::ChangeCountedLine(const std::function<void()>& change)
{
    // Has to come first, while the line still holds its old amounts. With a total of 500 and a
    // line going from 100 to 120, the total passes through 400 and ends at 520; taken out after
    // the change, it would be reduced by the wrong amount.
    RemoveLineFromTotals();
    EnsureEdit(cdsItem);
    change();
    SetAmountFromPrice();
    cdsItem.Post();
    RecalcLine();
    // Posts what the recalculation may have written, so that the totals are taken from a settled
    // row.
    PostChanges(cdsItem);
    AddLineToTotals();
}

// Runs the step with the line events and the ready flag off, and reports a standard exception as a
// warning instead of passing it on. Callers therefore continue after a failure, for instance with
// spreading the fees. A backTo of 0 means the first line.
void TDocEntryDM::RunLineBatch(const std::function<void()>& step, int backTo)
{
    {
        // The inner block matters: the flags and the line frame are released at its end, in
        // reverse order, before the cursor is placed. Placing it earlier would leave the position
        // to whatever the frame does on closing.
        LineCommand frame(*this);
        const QScopedValueRollback<bool> ready(m_ready, false);
        const QScopedValueRollback<bool> events(m_lineEvents, false);
        try {
            step();
        } catch (const std::exception& failure) {
            // The lines done before the failure stay; the half-made one goes.
            if (cdsItem.State() != platform::dsBrowse)
                cdsItem.Cancel();
            QXUtils::ShowWarningInfo(MessageOf(failure));
        }
    }
    // A row number outside the counted lines cannot be returned to, so the first line is used.
    // With no lines at all the cursor is left alone.
    if (backTo > 0 && backTo <= m_lineCount)
        cdsItem.SetRecNo(backTo);
    else if (m_lineCount > 0)
        cdsItem.First();
}

// ------------------------------------------------------------------ lines from the partner's items

void TDocEntryDM::BatchInputPartnerItems()
{
    // Beyond the usual edit checks this needs state code 1 and a header row, because the partner
    // is read from the header.
    if (!CanEdit() || m_accessLevel == 0 || m_stateCode != 1 || !HasRow(cdsEntry))
        return;
    // The object type decides the side: 3301 to 3399 use the supplier, 8101 to 8199 the customer.
    // Other types do nothing.
    const bool purchase = m_objType >= 3301 && m_objType <= 3399;
    const bool sales = m_objType >= 8101 && m_objType <= 8199;
    if (!purchase && !sales)
        return;
    const Field* partner = cdsEntry.FindField(QLatin1String(sales ? "CustomerID" : "SupplierID"));
    // A missing partner field gives 0, which BatchInputItems turns away before any dialog is made.
    const int id = partner ? partner->AsInteger() : 0;
    platform::ui::GridView* view = m_host ? m_host->LineView() : nullptr;
    if (sales)
        BatchInputCustomerItems(id, view);
    else
        BatchInputSupplierItems(id, view);
}

void TDocEntryDM::BatchInputSupplierItems(int supplierID, platform::ui::GridView* lineView)
{
    BatchInputItems(false, supplierID, lineView);
}

void TDocEntryDM::BatchInputCustomerItems(int customerID, platform::ui::GridView* lineView)
{
    BatchInputItems(true, customerID, lineView);
}

void TDocEntryDM::BatchInputItems(bool customer, int partnerID, platform::ui::GridView* lineView)
{
    if (partnerID <= 0 || !BatchAllowed())
        return;
    PostChanges(cdsItem);
    BatchDialogs& dialogs = GetBatchDialogs();
    // Both forms are cast to their common base because the two branches of the conditional must
    // have one type; the rest of the method then serves either side.
    TEnterPartForm& list = customer ? static_cast<TEnterPartForm&>(Made(dialogs.customerList, m_host))
                                    : static_cast<TEnterPartForm&>(Made(dialogs.supplierList, m_host));
    // Set on every call, since the form is kept and would otherwise still list the partner of the
    // previous call.
    list.SetFixedCondition(partnerID);
    list.SetReferenceGridView(lineView);
    if (list.exec() != QDialog::Accepted)
        return;
    // The two check boxes are passed on as plain flags; a box that does not exist counts as not
    // ticked.
    TakePartnerItems(*list.cdsData, customer, list.ckAll && list.ckAll->isChecked(),
                     list.ckPrice && list.ckPrice->isChecked());
}

// Adds a row behind the last one and loads the item into it. The row is left in edit state and not
// yet counted, so each call must be completed by FinishNewLine after the remaining fields are
// written.
void TDocEntryDM::AppendPartnerLine(int partID, bool customer)
{
    cdsItem.Last();
    cdsItem.Append();
    // The count is raised only in FinishNewLine, so the new line is m_lineCount + 1: with 4 lines,
    // ItNum and DocIt become 5.
    if (Field* num = cdsItem.FindField(QStringLiteral("ItNum")))
        num->SetAsInteger(m_lineCount + 1);
    if (Field* it = cdsItem.FindField(QStringLiteral("DocIt")))
        it->SetAsInteger(m_lineCount + 1);
    cdsItem.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
    // The item is opened, by the sales or the purchase route, before ItemChanged runs for the
    // PartID just set.
    if (customer)
        OpenSalesItem(partID, QString());
    else
        OpenBuyItem(partID, QXDllExport::SysValues.FTCode);
    ItemChanged();
    // ItemChanged may leave the row in another state, and the callers go on writing fields.
    EnsureEdit(cdsItem);
}

// Completes a row begun by AppendPartnerLine. Unlike ChangeCountedLine it takes nothing out of the
// totals, because a new row has not been added to them yet.
void TDocEntryDM::FinishNewLine()
{
    SetAmountFromPrice();
    cdsItem.Post();
    // Counted first: a row behind the lines does not enter the totals.
    ++m_lineCount;
    RecalcLine();
    PostChanges(cdsItem);
    AddLineToTotals();
}

// Turns the rows of the partner's list into new lines. With allItems set, rows without a quantity
// are taken too; with prices set, the listed prices replace those the item change left.
void TDocEntryDM::TakePartnerItems(ClientDataSet& rows, bool customer, bool allItems, bool prices)
{
    RunLineBatch(
        [&] {
            // A return inside the callback ends only the row at hand; the loop goes on with the
            // next one.
            EntryData::ForEachRow(rows, [&] {
                // Items without a quantity are skipped (kept with "导出全部存货"),
                // so quantities typed after an empty one are taken.
                if (!allItems && Exact(rows.FindField(QStringLiteral("Qty"))).IsZero())
                    return;
                const int partID = rows.FieldByName(QStringLiteral("PartID")).AsInteger();
                if (partID <= 0)
                    return;
                AppendPartnerLine(partID, customer);
                // Written after ItemChanged has run, so the partner's own code, description and
                // number win over the values it filled in.
                Copy(cdsItem, rows, "PartCode", "PartCode");
                Copy(cdsItem, rows, "ItDesc", "PartDesc");
                Copy(cdsItem, rows, customer ? "VendeeNum" : "VendorNum", "PartNum");
                for (int n = 0; n <= 9; ++n) {
                    // The byte arrays are named variables because constData only points into them;
                    // they must live until Copy has finished.
                    const QByteArray prop = QStringLiteral("DefProp%1").arg(n).toLatin1();
                    const QByteArray factor = QStringLiteral("Factor%1").arg(n).toLatin1();
                    Copy(cdsItem, rows, prop.constData(), prop.constData());
                    Copy(cdsItem, rows, factor.constData(), factor.constData());
                }
                // The line's required date starts from the delivery date of the header, and it
                // becomes null when that is null.
                if (Field* req = cdsItem.FindField(QStringLiteral("ItReqDate"))) {
                    if (const Field* dlv = cdsEntry.FindField(QStringLiteral("DlvDate")))
                        req->SetValue(dlv->Value());
                }
                for (const char* name : {"PackQty", "PackUMRate", "PackUM", "Qty", "UMCode"})
                    Copy(cdsItem, rows, name, name);
                // Nothing of a new line has been used yet, so its open quantity equals Qty. This
                // must follow the loop above, which sets Qty.
                if (Field* open = cdsItem.FindField(QStringLiteral("OpenQty")))
                    open->SetValue(cdsItem.FieldByName(QStringLiteral("Qty")).Value());
                // Needs the exchange rate and digits already on the line and must come before
                // FinishNewLine, which derives the amount from the price.
                if (prices)
                    TakeListedPrices(cdsItem, rows);
                FinishNewLine();
            });
        },
        0);
    DistributeExpenses();
}

void TDocEntryDM::PickSupplierItems()
{
    PickPartnerItems(false);
}

void TDocEntryDM::PickCustomerItems()
{
    PickPartnerItems(true);
}

// Lets the user tick items of the partner named in the header. The session table has to be filled
// before the picker opens, since its provider reads from it.
void TDocEntryDM::PickPartnerItems(bool customer)
{
    if (!BatchAllowed() || !HasRow(cdsEntry))
        return;
    const QString idField = customer ? QStringLiteral("CustomerID") : QStringLiteral("SupplierID");
    const Field* partner = cdsEntry.FindField(idField);
    if (!partner || partner->AsInteger() <= 0)
        return;
    PostChanges(cdsItem);
    BatchDialogs& dialogs = GetBatchDialogs();
    TSelPartGForm& picker = customer ? static_cast<TSelPartGForm&>(Made(dialogs.customerPick, m_host))
                                     : static_cast<TSelPartGForm&>(Made(dialogs.supplierPick, m_host));
    picker.TemplateView = m_host ? m_host->LineView() : nullptr;
    // The partner's items in the session table the picker's provider reads;
    // the id enters as a number.
    const QString table = customer ? QStringLiteral("#TCustMarque") : QStringLiteral("#TSuppMarque");
    // The table may remain from an earlier pick in the same session, also from a cancelled one,
    // and SELECT INTO fails when its target exists.
    QXDllExport::ExecuteBatch(QStringLiteral("IF object_id('tempdb..%1') is not null DROP TABLE %1").arg(table));
    // The first arg call fills places 1 to 3 in one pass, the second puts the number into place 4.
    // For customer 57 this selects CustomerID and PartID from T0360020 where CustomerID = 57; the
    // grouping lists each item once.
    QXDllExport::ExecuteBatch(QStringLiteral("SELECT %1, PartID INTO %2 FROM %3 WHERE %1 = %4 GROUP BY %1, PartID ")
                                  .arg(idField, table, customer ? QStringLiteral("T0360020") : QStringLiteral("T0360010"))
                                  .arg(partner->AsInteger()));
    if (picker.exec() != QDialog::Accepted)
        return;
    TakeMarkedItems(*picker.cdsData, customer);
}

void TDocEntryDM::TakeMarkedItems(ClientDataSet& rows, bool customer)
{
    // Back on the line the cursor was on, else the first line.
    const int rowAt = cdsItem.RecNo() <= m_lineCount ? cdsItem.RecNo() : 0;
    RunLineBatch(
        [&] {
            // The field is looked up once and then read for each row, as it shows the value of the
            // row the cursor is on. Without a SelTag field nothing is added.
            const Field* mark = rows.FindField(QStringLiteral("SelTag"));
            if (!mark || !rows.Active())
                return;
            EntryData::ForEachRow(rows, [&] {
                // A null mark counts as not ticked.
                if (mark->IsNull() || !mark->AsBoolean())
                    return;
                AppendPartnerLine(rows.FieldByName(QStringLiteral("PartID")).AsInteger(), customer);
                // Only code and description come from the picker row; quantity and prices stay as
                // the item change left them.
                Copy(cdsItem, rows, "PartCode", "PartCode");
                Copy(cdsItem, rows, "ItDesc", "PartDesc");
                FinishNewLine();
            });
        },
        rowAt);
    DistributeExpenses();
}

// ------------------------------------------------------------------ a line's partner item

void TDocEntryDM::FillPartnerFields(ClientDataSet& row, const char* numberField)
{
    // Fills the current line from a partner item row and leaves it in edit state. The partner's
    // number is copied even when it is empty, whereas empty properties and prices of 0 leave the
    // line's values alone.
    if (!row.Active() || row.IsEmpty() || !cdsItem.Active())
        return;
    EnsureEdit(cdsItem);
    Copy(cdsItem, row, numberField, "PartNum");
    for (int n = 0; n <= 9; ++n) {
        const QString name = QStringLiteral("DefProp%1").arg(n);
        Field* to = cdsItem.FindField(name);
        const Field* from = row.FindField(name);
        // An empty property on the partner's side must not erase one the line already has.
        if (to && from && !from->AsString().isEmpty())
            to->SetValue(from->Value());
    }
    // Prices as they stand, without conversion.
    if (const Decimal price = Exact(row.FindField(QStringLiteral("Price"))); !price.IsZero())
        PartLineRules::Store(cdsItem.FieldByName(QStringLiteral("FixPrice")), price);
    if (Field* fee = cdsItem.FindField(QStringLiteral("FeePrice"))) {
        if (const Decimal value = Exact(row.FindField(QStringLiteral("FeePrice"))); !value.IsZero())
            PartLineRules::Store(*fee, value);
    }
}

void TDocEntryDM::FillSupplierPartFields(ClientDataSet& row)
{
    FillPartnerFields(row, "VendorNum");
}

void TDocEntryDM::FillCustomerPartFields(ClientDataSet& row)
{
    FillPartnerFields(row, "VendeeNum");
}

// Shows the picker for the condition and returns its dataset, or null after Cancel or when no row
// is there. The dataset belongs to the picker, which stays in BatchDialogs, so the caller must not
// delete it and should read it before the next pick.
ClientDataSet* TDocEntryDM::PartPicker(bool customer, const QString& condition)
{
    BatchDialogs& dialogs = GetBatchDialogs();
    TSelPartSourceForm* picker = nullptr;
    if (customer) {
        picker = &Made(dialogs.customerPart, m_host);
        picker->TemplateView = m_host ? m_host->LineView() : nullptr;
    } else {
        picker = &Made(dialogs.supplierPart, m_host);
    }
    // Replaces the condition of the previous call, because the picker is kept between uses.
    picker->SetFixedWhere(condition);
    return picker->exec() == QDialog::Accepted && HasRow(*picker->cdsData) ? picker->cdsData : nullptr;
}

void TDocEntryDM::PickSupplierPart(int supplierID, int partID)
{
    // Only a chosen row touches the line; after Cancel it remains unchanged.
    if (ClientDataSet* row = PartPicker(false, QStringLiteral("SupplierID = %1 AND PartID = %2").arg(supplierID).arg(partID)))
        FillSupplierPartFields(*row);
}

void TDocEntryDM::PickCustomerPart(int customerID, int partID)
{
    if (ClientDataSet* row = PartPicker(true, QStringLiteral("CustomerID = %1 AND PartID = %2").arg(customerID).arg(partID)))
        FillCustomerPartFields(*row);
}

void TDocEntryDM::SupplierPartNumEntered(Variant& value, QString& errorText, bool& error, int partID, int supplierID)
{
    PartnerPartNumEntered(false, value, errorText, error, partID, supplierID);
}

void TDocEntryDM::CustomerPartNumEntered(Variant& value, QString& errorText, bool& error, int partID, int customerID)
{
    PartnerPartNumEntered(true, value, errorText, error, partID, customerID);
}

// Customers and suppliers share one lookup in EntryData and differ only in what is set here:
// provider, partner field, message text and the callbacks that clear, fill or pick.
void TDocEntryDM::PartnerPartNumEntered(bool customer, Variant& value, QString& errorText, bool& error, int partID,
                                        int partnerID)
{
    EntryData::PartnerNumberLookup how;
    how.provider = customer ? QStringLiteral("QX_BMListSalSource") : QStringLiteral("QX_BMListPurSource");
    how.partnerField = customer ? QStringLiteral("CustomerID") : QStringLiteral("SupplierID");
    how.invalidText = customer ? QStringLiteral("输入客户存货代码无效。") : QStringLiteral("输入供应商存货代码无效。");
    // The callbacks capture this and the customer flag by value, so they do not depend on the
    // parameters of this call. Clearing does nothing when the lines are closed or lack the number
    // field.
    how.clear = [this, customer] {
        if (Field* f = cdsItem.Active() ? cdsItem.FindField(QLatin1String(customer ? "VendeeNum" : "VendorNum")) : nullptr) {
            EnsureEdit(cdsItem);
            f->Clear();
        }
    };
    how.fill = [this, customer](ClientDataSet& row) {
        if (customer)
            FillCustomerPartFields(row);
        else
            FillSupplierPartFields(row);
    };
    // The condition comes from the lookup, so the typed number and the direct pick commands use
    // the same picker.
    how.pick = [this, customer](const QString& condition) { return PartPicker(customer, condition); };
    EntryData::PartnerNumberEntered(cdsPublic, how, partnerID, partID, value, errorText, error);
}
