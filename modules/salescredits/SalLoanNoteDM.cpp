// TSalLoanNoteDM: the credit note's kind of the shipping documents' engine
// and its header defaults.

#include "modules/salescredits/SalLoanNoteDM.h"

#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "modules/salescredits/SalLoanNotePickers.h"

using platform::ClientDataSet;
using platform::Variant;

// Supplies the record that configures the shipping documents' engine for credit notes, and the
// extra header values a new note starts with. The constructor hands Kind() to TSalShipDM; the
// record is built on the first call and the same object is returned afterwards, so the reference
// stays valid for later data modules. The three lambdas create their dialogs only when called.
const SalShipKind& TSalLoanNoteDM::Kind()
{
    static const SalShipKind kind = [] {
        SalShipKind k{
            ObjType,
            "QX_SALDocLoanNote",
            "QX_SALDocLoanNoteIt",
            "QX_SALDocLoanNoteExpns",
            &SalesCreditSources,
            {8104, 8103, 8103, 3522},
            QStringLiteral(" 待贷项处理源凭证"),
            QStringLiteral(" 需拷贝的贷项源凭证"),
            QStringLiteral("待贷项处理源凭证行"),
            QStringLiteral("需要拷贝的贷项处理行"),
            false,
            [] { return TQXCustomForm::Create<TSelRefdocForm>(nullptr); },
            [] { return TQXCustomForm::Create<TSelRefitForm>(nullptr); },
            [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TSalLoanNoteFindForm>(parent); },
        };
        // A zero-based position in SalesCreditSources().kinds: 0 returns, 1 pre-invoices, 2
        // invoices. Reordering that list means changing the constant too, or another kind is
        // treated as the returned one.
        k.returnedKind = SalesCreditInvoiceKind;
        k.postedBase = true;
        k.booksIn = true;
        return k;
    }();
    return kind;
}

TSalLoanNoteDM::TSalLoanNoteDM(QObject* owner) : TSalShipDM(owner, Kind()) {}

void TSalLoanNoteDM::EntryAfterInsert()
{
    // The base defaults go first, so the values below win where both set a field.
    TSalShipDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"ExportTax", "Cashbill", "PreInvoice"})
        EntryData::SetIf(e, name, Variant(false));
    for (const char* name : {"WHOpening", "UpdOpening", "IntoOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    for (const char* name : {"OpenDlvBalance", "AcctGathering", "AcctGatheringFC", "DocInvoice", "DocInvoiceFC"})
        EntryData::SetIf(e, name, Variant(0));
    EntryData::CopyIf(e, "FixDate", e, "DueDate");
}
