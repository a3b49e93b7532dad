// TPurReceiptDM: providers, the header defaults of a new receipt, the save
// flags of the approving save, the unit change of the expected and checking
// quantities, and the take-over of source lines.

#include "modules/buyintake/PurReceiptDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buyintake/PurReceiptPickers.h"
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

// The source line's posting accounts are the receipt line's base accounts
// unless the goods came from an order, directly or through a stock receipt.
bool TakesSourceAccounts(const ClientDataSet& source)
{
    const QString type = Text(source, "ObjType");
    if (type == QLatin1String("3301"))
        return false;
    return !(type == QLatin1String("3512") && Text(source, "BaseType") == QLatin1String("3301"));
}

} // namespace

TPurReceiptDM::TPurReceiptDM(QObject* owner) : TPurEntryDM(owner, ObjType)
{
    cdsEntry.SetProviderName(QStringLiteral("QX_PURDocReceipt"));
    cdsItem.SetProviderName(QStringLiteral("QX_PURDocReceiptIt"));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_PURDocReceipt"));
    cdsExpns.SetProviderName(QStringLiteral("QX_PURDocReceiptExpns"));
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TPurReceiptFindFrom>(parent); };
}

TPurReceiptDM::~TPurReceiptDM()
{
    delete m_linePicker.data();
    delete m_docPicker.data();
}

TSelRefdocForm* TPurReceiptDM::DocPicker()
{
    if (!m_docPicker)
        m_docPicker = TQXCustomForm::Create<TSelRefdocForm>(PickerParent());
    return m_docPicker;
}

TSelRefitForm* TPurReceiptDM::LinePicker()
{
    if (!m_linePicker) {
        m_linePicker = TQXCustomForm::Create<TSelRefitForm>(PickerParent());
        UseLineLooks(*m_linePicker);
    }
    return m_linePicker;
}

void TPurReceiptDM::EntryAfterInsert()
{
    TPurEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"WHOpening", "OutOpening", "UpdOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    EntryData::SetIf(e, "OpenDlvBalance", Variant(0));
    EntryData::SetIf(e, "ImmStocks", Variant(PurOption(QStringLiteral("ImmStocks")).ToBool()));
}

void TPurReceiptDM::cdsEntryBeforeApplyUpdates()
{
    ClientDataSet& e = cdsEntry;
    UseServerHooks = true;
    const bool approving = DocState() != 3 && HasRow(e) && Text(e, "DocStatus") == QLatin1String("AC");
    ImmediateStock = approving && Flag(e, "ImmStocks");
    StockMark = approving ? QStringLiteral("A") : QStringLiteral("+");
}

void TPurReceiptDM::ChangeLineUnit()
{
    ChangeLineUnitConverting({"WaitQty", "CheckingQty"});
}

bool TPurReceiptDM::PickSourceLines(bool copyMode)
{
    TakeOverRules rules;
    rules.takesAccounts = TakesSourceAccounts;
    return RunSupplierSources(*DocPicker(), *LinePicker(), copyMode,
                              copyMode ? QStringLiteral(" 需拷贝的收货源凭证") : QStringLiteral(" 待收货处理源凭证"),
                              copyMode ? QStringLiteral("需要拷贝的收货处理行") : QStringLiteral("待收货处理源凭证行"), rules);
}
