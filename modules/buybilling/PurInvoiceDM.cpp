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

TPurInvoiceDM::TPurInvoiceDM(QObject* owner) : TPurEntryDM(owner, ObjType)
{
    cdsEntry.SetProviderName(QStringLiteral("QX_PURDocInvoice"));
    cdsItem.SetProviderName(QStringLiteral("QX_PURDocInvoiceIt"));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_PURDocInvoice"));
    cdsExpns.SetProviderName(QStringLiteral("QX_PURDocInvoiceExpns"));
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TPurInvoiceFindFrom>(parent); };
}

TPurInvoiceDM::~TPurInvoiceDM()
{
    delete m_linePicker.data();
    delete m_docPicker.data();
}

TSelRefdocForm* TPurInvoiceDM::DocPicker()
{
    if (!m_docPicker)
        m_docPicker = TQXCustomForm::Create<TSelRefdocForm>(PickerParent());
    return m_docPicker;
}

TSelRefitForm* TPurInvoiceDM::LinePicker()
{
    if (!m_linePicker) {
        m_linePicker = TQXCustomForm::Create<TSelRefitForm>(PickerParent());
        UseLineLooks(*m_linePicker);
    }
    return m_linePicker;
}

void TPurInvoiceDM::EntryAfterInsert()
{
    TPurEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"ExportTax", "Cashbill", "PreInvoice"})
        EntryData::SetIf(e, name, Variant(false));
    for (const char* name : {"ReturnOpening", "WHOpening", "UpdOpening", "IntoOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    for (const char* name : {"OpenDlvBalance", "AcctPayment", "AcctPaymentFC", "LoanNoteSum", "LoanNoteSumFC", "DocLoanNote",
                             "DocLoanNoteFC", "DocAdvance", "DocAdvanceFC"})
        EntryData::SetIf(e, name, Variant(0));
    EntryData::CopyIf(e, "FixDate", e, "DueDate");
    EntryData::SetIf(e, "ImmStocks", Variant(PurOption(QStringLiteral("ImmStocks")).ToBool()));
}

bool TPurInvoiceDM::LineMovesStock() const
{
    const Field* base = cdsItem.FindField(QStringLiteral("BaseType"));
    const int baseType = base && !base->IsNull() ? base->AsInteger() : 0;
    return baseType != 3302 && baseType != 3512 && !Flag(cdsItem, "ToCustomer");
}

void TPurInvoiceDM::cdsEntryBeforeApplyUpdates()
{
    ClientDataSet& e = cdsEntry;
    UseServerHooks = true;
    const bool approving = DocState() != 3 && HasRow(e) && Text(e, "DocStatus") == QLatin1String("AC");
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

bool TPurInvoiceDM::PickSourceLines(bool copyMode)
{
    TakeOverRules rules;
    rules.append = true;
    rules.orderToCustomer = true;
    // Every source but an order lends its posting accounts (where its row
    // has them).
    rules.takesAccounts = [](const ClientDataSet& source) { return Text(source, "ObjType") != QLatin1String("3301"); };
    return RunSupplierSources(*DocPicker(), *LinePicker(), copyMode,
                              copyMode ? QStringLiteral(" 需拷贝的开票源凭证") : QStringLiteral(" 待开票处理源凭证"),
                              copyMode ? QStringLiteral("需要拷贝的开票处理行") : QStringLiteral("待开票处理源凭证行"), rules);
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
