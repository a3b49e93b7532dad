// TPurTakeOverDM: the providers, pickers, take-over, ImmStocks default and
// approving save shared by the purchase members that take a supplier's
// lines over.

#include "documents/purchase/PurTakeOverDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/SourcePickers.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Variant;

TPurTakeOverDM::TPurTakeOverDM(QObject* owner, int objType, const char* name, const QString& word)
    : TPurEntryDM(owner, objType), m_word(word)
{
    UseProviders(name);
    // The handler captures this and calls the pure virtual step only when updates are applied, so
    // the member's override is in place by then.
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
}

TPurTakeOverDM::~TPurTakeOverDM()
{
    // Both pickers are held in QPointers, which turn null when a parent widget has already
    // destroyed the form; delete then does nothing.
    delete m_linePicker.data();
    delete m_docPicker.data();
}

TSelRefDocForm* TPurTakeOverDM::DocPicker()
{
    // UsePickers must have run before this, since calling an empty std::function throws. A form
    // destroyed elsewhere reads as null here and is made anew.
    if (!m_docPicker)
        m_docPicker = m_newDocPicker(PickerParent());
    return m_docPicker;
}

TSelRefItForm* TPurTakeOverDM::LinePicker()
{
    if (!m_linePicker) {
        m_linePicker = m_newLinePicker(PickerParent());
        UseLineLooks(*m_linePicker);
    }
    return m_linePicker;
}

bool TPurTakeOverDM::PickSourceLines(bool copyMode)
{
    const TakeOverRules rules = SourceRules();
    const QString docTitle = copyMode ? QStringLiteral(" 需拷贝的%1源凭证") : QStringLiteral(" 待%1处理源凭证");
    const QString lineTitle = copyMode ? QStringLiteral("需要拷贝的%1处理行") : QStringLiteral("待%1处理源凭证行");
    return RunSupplierSources(*DocPicker(), *LinePicker(), copyMode, docTitle.arg(m_word), lineTitle.arg(m_word), rules);
}

void TPurTakeOverDM::EntryAfterInsert()
{
    TPurEntryDM::EntryAfterInsert();
    // Set after the base defaults so that the option's value is the one that stands.
    EntryData::SetIf(cdsEntry, "ImmStocks", Variant(PurOption(QStringLiteral("ImmStocks")).ToBool()));
}

bool TPurTakeOverDM::ApprovingSave()
{
    // Switched on before the test, so a save that does not approve has the hooks too. With
    // DocStatus "AC", state 3 still answers false.
    UseServerHooks = true;
    const ClientDataSet& e = cdsEntry;
    return DocState() != 3 && EntryData::HasRow(e) && DocArithmetic::Text(e, "DocStatus") == QLatin1String("AC");
}
