// TPurLoanNoteDM: providers, the header defaults of a new credit note, the
// values and save flags of the approving save, the unit change and the
// take-over of source lines.

#include "modules/buycredits/PurLoanNoteDM.h"

#include "documents/dialogs/DocArithmetic.h"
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

TPurLoanNoteDM::TPurLoanNoteDM(QObject* owner) : TPurEntryDM(owner, ObjType)
{
    cdsEntry.SetProviderName(QStringLiteral("QX_PURDocLoanNote"));
    cdsItem.SetProviderName(QStringLiteral("QX_PURDocLoanNoteIt"));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_PURDocLoanNote"));
    cdsExpns.SetProviderName(QStringLiteral("QX_PURDocLoanNoteExpns"));
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
    // A new line is no invoice's until a take-over says so.
    cdsItem.AfterInsert = [this](ClientDataSet& line) {
        ItemAfterInsert();
        EntryData::SetIf(line, "InvoiceRetrunTag", Variant(false));
    };
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TPurLoanNoteFindFrom>(parent); };
    ImmediateStock = false;
    StockMark = QStringLiteral("-");
    UseServerHooks = false;
}

TPurLoanNoteDM::~TPurLoanNoteDM()
{
    delete m_linePicker.data();
    delete m_docPicker.data();
}

TSelRefdocForm* TPurLoanNoteDM::DocPicker()
{
    if (!m_docPicker)
        m_docPicker = TQXCustomForm::Create<TSelRefdocForm>(PickerParent());
    return m_docPicker;
}

TSelRefitForm* TPurLoanNoteDM::LinePicker()
{
    if (!m_linePicker) {
        m_linePicker = TQXCustomForm::Create<TSelRefitForm>(PickerParent());
        UseLineLooks(*m_linePicker);
    }
    return m_linePicker;
}

void TPurLoanNoteDM::EntryAfterInsert()
{
    TPurEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"ExportTax", "Cashbill", "PreInvoice"})
        EntryData::SetIf(e, name, Variant(false));
    for (const char* name : {"WHOpening", "UpdOpening", "OutOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    for (const char* name : {"OpenDlvBalance", "AcctPayment", "AcctPaymentFC"})
        EntryData::SetIf(e, name, Variant(0));
    EntryData::CopyIf(e, "FixDate", e, "DueDate");
    EntryData::SetIf(e, "ImmStocks", Variant(PurOption(QStringLiteral("ImmStocks")).ToBool()));
}

void TPurLoanNoteDM::cdsEntryBeforeApplyUpdates()
{
    ClientDataSet& e = cdsEntry;
    UseServerHooks = true;
    const bool approving =
        DocState() != 3 && EntryData::HasRow(e) && DocArithmetic::Text(e, "DocStatus") == QLatin1String("AC");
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

bool TPurLoanNoteDM::PickSourceLines(bool copyMode)
{
    TakeOverRules rules;
    rules.takesAccounts = [](const ClientDataSet&) { return true; };
    rules.finishLine = [this](ClientDataSet& line) {
        EntryData::SetIf(line, "InvoiceRetrunTag", Variant(DocPicker()->CheckedIndex() == InvoiceKind));
    };
    return RunSupplierSources(*DocPicker(), *LinePicker(), copyMode,
                              copyMode ? QStringLiteral(" 需拷贝的贷项源凭证") : QStringLiteral(" 待贷项处理源凭证"),
                              copyMode ? QStringLiteral("需要拷贝的贷项处理行") : QStringLiteral("待贷项处理源凭证行"), rules);
}
