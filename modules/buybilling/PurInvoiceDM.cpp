// TPurInvoiceDM: providers, the header defaults of a new invoice, the
// payable values of the approving save, the journal memo and the take-over
// of source lines.

#include "modules/buybilling/PurInvoiceDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buybilling/PurInvoicePickers.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

using DocArithmetic::Text;
using EntryData::HasRow;

bool Flag(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() && f->AsBoolean();
}

} // namespace

TPurInvoiceDM::TPurInvoiceDM(QObject* owner) : TPurTakeOverDM(owner, ObjType, "Invoice", QStringLiteral("开票"))
{
    UsePickers<TSelRefdocForm, TSelRefitForm>();
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TPurInvoiceFindFrom>(parent); };
}

void TPurInvoiceDM::EntryAfterInsert()
{
    TPurTakeOverDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"ExportTax", "Cashbill", "PreInvoice"})
        EntryData::SetIf(e, name, Variant(false));
    for (const char* name : {"ReturnOpening", "WHOpening", "UpdOpening", "IntoOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    for (const char* name : {"OpenDlvBalance", "AcctPayment", "AcctPaymentFC", "LoanNoteSum", "LoanNoteSumFC", "DocLoanNote",
                             "DocLoanNoteFC", "DocAdvance", "DocAdvanceFC"})
        EntryData::SetIf(e, name, Variant(0));
    EntryData::CopyIf(e, "FixDate", e, "DueDate");
}

bool TPurInvoiceDM::LineMovesStock() const
{
    const Field* base = cdsItem.FindField(QStringLiteral("BaseType"));
    const int baseType = base && !base->IsNull() ? base->AsInteger() : 0;
    return baseType != 3302 && baseType != 3512 && !Flag(cdsItem, "ToCustomer");
}

void TPurInvoiceDM::cdsEntryBeforeApplyUpdates()
{
    const ClientDataSet& e = cdsEntry;
    const bool approving = ApprovingSave();
    // The goods the approval books in (ImmStocks, not a pre-invoice) get
    // their batch and serial receipt records with the save.
    ImmediateStock = approving && Flag(e, "ImmStocks") && !Flag(e, "PreInvoice");
    StockMark = ImmediateStock ? QStringLiteral("A") : QStringLiteral("+");
    if (!approving)
        return;
    // The approving save: the payable values, in this order.
    FixPaymentForApproval({"DocLoanNote", "DocLoanNoteFC", "DocAdvance", "DocAdvanceFC", "OpenDlvBalance"});
}

void TPurInvoiceDM::ItemChanged()
{
    TPurEntryDM::ItemChanged();
    ClientDataSet& line = cdsItem;
    if (Field* f = line.FindField(QStringLiteral("ToCustomer")); f && HasRow(line)) {
        PartLineRules::EnsureEdit(line);
        f->SetAsBoolean(false);
    }
}

void TPurInvoiceDM::ChangeLineUnit()
{
    ChangeLineUnitConverting({"WaitQty"});
}

TPurEntryDM::TakeOverRules TPurInvoiceDM::SourceRules()
{
    TakeOverRules rules;
    rules.append = true;
    rules.orderToCustomer = true;
    // Every source but an order lends its posting accounts (where its row
    // has them).
    rules.takesAccounts = [](const ClientDataSet& source) { return Text(source, "ObjType") != QLatin1String("3301"); };
    return rules;
}

void TPurInvoiceDM::SetJournalMemo(bool cashBill)
{
    ClientDataSet& e = cdsEntry;
    if (!CanEdit() || !HasRow(e))
        return;
    const QString supplier = Text(e, "SuppCode");
    if (supplier.isEmpty())
        return;
    PartLineRules::EnsureEdit(e);
    e.FieldByName(QStringLiteral("JrnlMemo"))
        .SetAsString((cashBill ? QStringLiteral("采购账单 + 付款 - ") : QStringLiteral("采购账单 - ")) + supplier);
}
