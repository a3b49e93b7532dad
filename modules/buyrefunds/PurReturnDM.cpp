// TPurReturnDM: providers, the header defaults of a new return, the values
// and save flags of the approving save, and the take-over of source lines.

#include "modules/buyrefunds/PurReturnDM.h"

#include "documents/dialogs/DocArithmetic.h"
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

TPurReturnDM::TPurReturnDM(QObject* owner) : TPurEntryDM(owner, ObjType)
{
    cdsEntry.SetProviderName(QStringLiteral("QX_PURDocReturn"));
    cdsItem.SetProviderName(QStringLiteral("QX_PURDocReturnIt"));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_PURDocReturn"));
    cdsExpns.SetProviderName(QStringLiteral("QX_PURDocReturnExpns"));
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TPurReturnFindFrom>(parent); };
    UseServerHooks = false;
}

TPurReturnDM::~TPurReturnDM()
{
    delete m_linePicker.data();
    delete m_docPicker.data();
}

TSelRefdocForm* TPurReturnDM::DocPicker()
{
    if (!m_docPicker)
        m_docPicker = TQXCustomForm::Create<TSelRefdocForm>(PickerParent());
    return m_docPicker;
}

TSelRefitForm* TPurReturnDM::LinePicker()
{
    if (!m_linePicker) {
        m_linePicker = TQXCustomForm::Create<TSelRefitForm>(PickerParent());
        UseLineLooks(*m_linePicker);
    }
    return m_linePicker;
}

void TPurReturnDM::EntryAfterInsert()
{
    TPurEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"UpdOpening", "WHOpening", "IntoOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    EntryData::SetIf(e, "OpenDlvBalance", Variant(0));
    EntryData::SetIf(e, "ImmStocks", Variant(PurOption(QStringLiteral("ImmStocks")).ToBool()));
}

void TPurReturnDM::cdsEntryBeforeApplyUpdates()
{
    ClientDataSet& e = cdsEntry;
    UseServerHooks = true;
    const bool approving =
        DocState() != 3 && EntryData::HasRow(e) && DocArithmetic::Text(e, "DocStatus") == QLatin1String("AC");
    if (approving) {
        PartLineRules::EnsureEdit(e);
        if (Field* f = e.FindField(QStringLiteral("OpenDlvBalance")))
            PartLineRules::Store(*f, PartLineRules::Exact(e.FindField(QStringLiteral("NetTotal"))));
    }
    ImmediateStock = approving;
    StockMark = approving ? QStringLiteral("D") : QStringLiteral("-");
}

bool TPurReturnDM::PickSourceLines(bool copyMode)
{
    TakeOverRules rules;
    // An invoice line's accounts stay with the invoice.
    rules.takesAccounts = [this](const ClientDataSet&) { return DocPicker()->CheckedIndex() != InvoiceKind; };
    return RunSupplierSources(*DocPicker(), *LinePicker(), copyMode,
                              copyMode ? QStringLiteral(" 需拷贝的退货源凭证") : QStringLiteral(" 待退货处理源凭证"),
                              copyMode ? QStringLiteral("需要拷贝的退货处理行") : QStringLiteral("待退货处理源凭证行"), rules);
}
