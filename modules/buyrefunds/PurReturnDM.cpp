// TPurReturnDM: providers, the header defaults of a new return, the values
// and save flags of the approving save, and the take-over of source lines.

#include "modules/buyrefunds/PurReturnDM.h"

#include "documents/entry/EntryData.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buyrefunds/PurReturnPickers.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// The document picker's kind of invoices (PurSources::Return()).
constexpr int InvoiceKind = 2;

} // namespace

TPurReturnDM::TPurReturnDM(QObject* owner) : TPurTakeOverDM(owner, ObjType, "Return", QStringLiteral("退货"))
{
    UsePickers<TSelRefdocForm, TSelRefitForm>();
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TPurReturnFindFrom>(parent); };
}

void TPurReturnDM::EntryAfterInsert()
{
    TPurTakeOverDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"UpdOpening", "WHOpening", "IntoOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    EntryData::SetIf(e, "OpenDlvBalance", Variant(0));
}

void TPurReturnDM::cdsEntryBeforeApplyUpdates()
{
    ClientDataSet& e = cdsEntry;
    const bool approving = ApprovingSave();
    if (approving) {
        PartLineRules::EnsureEdit(e);
        if (Field* f = e.FindField(QStringLiteral("OpenDlvBalance")))
            PartLineRules::Store(*f, PartLineRules::Exact(e.FindField(QStringLiteral("NetTotal"))));
    }
    ImmediateStock = approving;
    StockMark = approving ? QStringLiteral("D") : QStringLiteral("-");
}

TPurEntryDM::TakeOverRules TPurReturnDM::SourceRules()
{
    TakeOverRules rules;
    // An invoice line's accounts stay with the invoice.
    rules.takesAccounts = [this](const ClientDataSet&) { return DocPicker()->CheckedIndex() != InvoiceKind; };
    return rules;
}
