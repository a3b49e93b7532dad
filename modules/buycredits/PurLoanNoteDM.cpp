// TPurLoanNoteDM: providers, the header defaults of a new credit note, the
// values and save flags of the approving save, the unit change and the
// take-over of source lines.

#include "modules/buycredits/PurLoanNoteDM.h"

#include "documents/entry/EntryData.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buycredits/PurLoanNotePickers.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// The document picker's kind of invoices (PurSources::Credit()).
constexpr int InvoiceKind = 2;

} // namespace

TPurLoanNoteDM::TPurLoanNoteDM(QObject* owner) : TPurTakeOverDM(owner, ObjType, "LoanNote", QStringLiteral("贷项"))
{
    UsePickers<TSelRefdocForm, TSelRefitForm>();
    // A new line is no invoice's until a take-over says so.
    cdsItem.AfterInsert = [this](ClientDataSet& line) {
        ItemAfterInsert();
        EntryData::SetIf(line, "InvoiceRetrunTag", Variant(false));
    };
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TPurLoanNoteFindFrom>(parent); };
    ImmediateStock = false;
    StockMark = QStringLiteral("-");
}

void TPurLoanNoteDM::EntryAfterInsert()
{
    TPurTakeOverDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"ExportTax", "Cashbill", "PreInvoice"})
        EntryData::SetIf(e, name, Variant(false));
    for (const char* name : {"WHOpening", "UpdOpening", "OutOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    for (const char* name : {"OpenDlvBalance", "AcctPayment", "AcctPaymentFC"})
        EntryData::SetIf(e, name, Variant(0));
    EntryData::CopyIf(e, "FixDate", e, "DueDate");
}

void TPurLoanNoteDM::cdsEntryBeforeApplyUpdates()
{
    ClientDataSet& e = cdsEntry;
    const bool approving = ApprovingSave();
    ImmediateStock = approving;
    StockMark = approving ? QStringLiteral("D") : QStringLiteral("-");
    if (!approving)
        return;
    FixPaymentForApproval({"DocInvoice", "DocInvoiceFC"});
    if (Field* f = e.FindField(QStringLiteral("OpenDlvBalance")))
        PartLineRules::Store(*f, PartLineRules::Exact(e.FindField(QStringLiteral("NetTotalFC"))));
}

void TPurLoanNoteDM::ChangeLineUnit()
{
    ChangeLineUnitConverting({"WaitQty"});
}

TPurEntryDM::TakeOverRules TPurLoanNoteDM::SourceRules()
{
    TakeOverRules rules;
    rules.takesAccounts = [](const ClientDataSet&) { return true; };
    rules.finishLine = [this](ClientDataSet& line) {
        EntryData::SetIf(line, "InvoiceRetrunTag", Variant(DocPicker()->CheckedIndex() == InvoiceKind));
    };
    return rules;
}
