// TInvPlantEntryDM: the plant item picker and the plant item look-ups of
// the value bills.

#include "documents/stock/InvPlantEntryDM.h"

#include "documents/dialogs/SelFTPartForm.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/Field.h"

#include <QLineEdit>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Variant;

// Fills bill lines with items looked up by plant, through a picker, by ID or from a typed code.
// Each route opens the item's row in cdsPublic and then copies it into the line, so cdsPublic is
// shared working space that the next look-up replaces. The constructor points header and
// navigation at one provider and installs the hook that sets the save flags anew before each
// apply.
TInvPlantEntryDM::TInvPlantEntryDM(QObject* owner, int objType, const QString& headerProvider,
                                   const QString& lineProvider, const QString& memo)
    : TInvEntryDM(owner, objType), m_memo(memo)
{
    cdsEntry.SetProviderName(headerProvider);
    cdsItem.SetProviderName(lineProvider);
    cdsNavigation.SetProviderName(headerProvider);
    // As the stock issues save: only the save that approves the bill (state
    // not yet 3, DocStatus "AC") runs the document hooks. The value bills
    // write no batch and serial records.
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) {
        // HasRow comes before the field read, so an empty header yields false instead of reading a
        // row that is not there.
        UseDocHooks = StateCode() != 3 && HasRow(cdsEntry) &&
                      cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("AC");
        WriteBatchSerial = false;
    };
}

void TInvPlantEntryDM::EntryAfterInsert()
{
    TInvEntryDM::EntryAfterInsert();
    // The base defaults may leave the row out of edit mode, so it is reopened before the memo is
    // written. Post then stores the memo in the row, and Edit leaves the new bill open for typing.
    EntryData::EnsureEdit(cdsEntry);
    cdsEntry.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(m_memo);
    cdsEntry.Post();
    cdsEntry.Edit();
}

TInvPlantEntryDM::~TInvPlantEntryDM()
{
    delete m_plantPicker;
}

TSelFTPartForm* TInvPlantEntryDM::PlantItemPicker()
{
    // One dialog serves all calls, which is why PickItems sets the bill view and the plant again
    // before each showing.
    if (!m_plantPicker)
        m_plantPicker = TQXCustomForm::Create<TSelFTPartForm>(m_form);
    return m_plantPicker;
}

void TInvPlantEntryDM::PickItems(const QString& plant, const QString& warehouse, QString& firstCode,
                                 const QString& searchText)
{
    (void)warehouse;
    firstCode.clear();
    // The picker and the later OpenPlantItem calls share this value, so a chosen ID is reopened in
    // the plant it was picked from.
    const QString site = plant.isEmpty() ? EntryData::TextOf(cdsEntry, "FTCode") : plant;
    TSelFTPartForm* picker = PlantItemPicker();
    picker->SetBillView(m_form ? m_form->ItemView() : nullptr);
    picker->SetPlant(site);
    picker->SetMultiSelect(true);
    if (!searchText.isEmpty()) {
        picker->edValue->setText(searchText);
        picker->WhereText = TSelFTPartForm::SearchCondition(searchText);
    }
    if (picker->exec() != QDialog::Accepted)
        return;
    // The dialog returns IDs only; TakeItems has the lambda open each row. Accepting with nothing
    // selected changes no line and leaves firstCode empty.
    const QList<int> chosen = picker->SelectedPartIDs();
    if (!chosen.isEmpty())
        TakeItems(chosen, [&](int partID) { OpenPlantItem(partID, site); }, firstCode);
}

void TInvPlantEntryDM::LoadItemById(int partID)
{
    if (!CanEditLines())
        return;
    // FieldGuard is false while the line is filled and regains its former value on every way out.
    const QScopedValueRollback<bool> guard(FieldGuard, false);
    OpenPlantItem(partID, EntryData::TextOf(cdsEntry, "FTCode"));
    // An ID without a row in this plant leaves the line as it was, unlike a failed typed code,
    // which clears it.
    if (HasRow(cdsPublic))
        TakeItemIntoLine();
}

void TInvPlantEntryDM::PartCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (Loading || !CanEditLines())
        return;
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    // Entering the present code again stops here, so the line's other values are not loaded
    // afresh.
    if (text == EntryData::TextOf(cdsItem, "PartCode"))
        return;
    if (text.trimmed().isEmpty()) {
        // The total is taken off while the line still holds its values; after ClearLine there
        // would be nothing left to subtract.
        SubtractLineTotal();
        ClearLine();
        return;
    }
    const QXDllExport::WaitScope wait;
    const QScopedValueRollback<bool> guard(FieldGuard, false);
    FindPlantItem(text, EntryData::TextOf(cdsEntry, "FTCode"));
    if (HasRow(cdsPublic)) {
        // The text may be only the start of a code: if "A1" finds "A100", the editor receives
        // "A100".
        value = Variant(cdsPublic.FieldByName(QStringLiteral("PartCode")).AsString());
        TakeItemIntoLine();
        return;
    }
    // The line is emptied before the refusal is reported, so the previous item does not stay under
    // a rejected code.
    SubtractLineTotal();
    ClearLine();
    errorText = QStringLiteral("输入") + ItemWord() + QStringLiteral("编码无效。");
    error = true;
}
