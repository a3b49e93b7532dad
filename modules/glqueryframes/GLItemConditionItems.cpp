// The auxiliary-item frame: entry of the item condition — the item-type
// change, the drop-down lists, the item button with its pick dialogs, the
// typed item text with its look-ups, the previous/next item and the level
// editors. The take rules, lists, pick dialogs and look-ups are the shared
// item entry (GLItemEntry), with this frame's look-up table.

#include "modules/glqueryframes/GLItemConditionFrame.h"
#include "modules/glqueryframes/GLItemLevels.h"

#include "client/QXListDataDM.h"
#include "client/ShellText.h"
#include "controls/forms/QXFrame.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/masterdata/DefDistrictForm.h"
#include "framework/common/masterdata/DefMCaseForm.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelDeptForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "framework/common/pickers/SelPartForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/pickers/SelWHForm.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLItemEntry.h"
#include "modules/glqueryframes/SelCheckItemClassForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// Turns what the user does in the item editors into fields of cdsWhere and then refreshes the
// frame. A drop-down choice, a pick dialog, typed text or a step to a neighbouring row goes to
// m_entry, which writes the record; the frame then shows the result. A change of type has to come
// first, since it clears the old value, fills cdsItem for drop-down types and decides which editor
// is on screen. m_busy is the shared guard: while it is set, the drop-down and currency handlers
// return at once, so the frame's own writes do not start a second refresh.
const QString& kAll = GLItemEntry::kAllItems;
using GLItemEntry::DropDown;
using GLItemEntry::DropDownOf;
using Match = TSelListForm::Match;

// Typed member texts: the code begins with the text or the name contains
// it; an item also by its bar code, search key or other data.
const GLItemEntry::LookupRule kLookups[] = {
    {"S", "QX_BMListSupplier", "SuppCode", Match::Begins, "SuppName", Match::Contains, "LastPurDate DESC, SuppCode",
     "输入供应商代码错误。"},
    {"C", "QX_BMListCustomer", "CustCode", Match::Begins, "CustName", Match::Contains, "LastSalDate DESC, CustCode",
     "输入客户代码错误。"},
    {"D", "QX_BMListDept", "DeptCode", Match::Begins, "DeptName", Match::Contains, "DeptCode", "未找到指定部门编号记录！"},
    {"E", "QX_BMListEmp", "EmpCode", Match::Begins, "EmpName", Match::Contains, "EmpCode", "未找到指定职员编号记录！"},
    {"W", "QX_BMListWH", "WHCode", Match::Begins, "WHName", Match::Contains, "WHCode", "未找到指定仓库号记录！"},
    {"P", "QX_BMListMateriel", "PartCode", Match::Begins, "PartDesc", Match::Contains, "PartCode", nullptr,
     "EANCode;SearchKey;SWWData"},
    {"DEF:", "QX_FINBaseACheckItem", "DacvCode", Match::Begins, "DacvName", Match::Contains,
     "ACheckID, SortCode, DacvCode", "未找到指定核销项编码记录！"},
};

// A result that is missing, closed or empty counts as cancelled, so a caller may read the current
// row straight after true.
bool Accepted(QDialog& dialog, ClientDataSet* result)
{
    return dialog.exec() == QDialog::Accepted && result && result->Active() && !result->IsEmpty();
}

} // namespace

const GLItemEntry::EntryRules& glqueryframes::ItemConditionFrame::ItemEntryRules()
{
    // With true a warehouse row also fills ItemID. 2 is the number of rows a member look-up asks
    // for: enough to tell a single hit from several without fetching them all. Being static, the
    // rules outlive the call that returns them by reference.
    static const GLItemEntry::EntryRules rules{kLookups, true, 2};
    return rules;
}

ClientDataSet& glqueryframes::ItemConditionFrame::DropDownList(const DropDown& d)
{
    // With false the row 全部 goes to the end of the list. The list is filled on the first call;
    // later calls give back the same one.
    return m_entry->OpenList(d, false);
}

platform::ui::CustomEdit* glqueryframes::ItemConditionFrame::VisibleItemEditor() const
{
    // isHidden tells whether the editor itself was hidden, whereas isVisible would also be false
    // while a parent is not on screen. ArrangeItemEditors shows either one drop-down or
    // edItemCode, so the first hit is the one in use.
    for (platform::ui::LookupComboBox* e : m_dropDownEditors)
        if (!e->isHidden())
            return e;
    return edItemCode->isHidden() ? nullptr : edItemCode;
}

// ------------------------------------------------------------------ item type

void glqueryframes::ItemConditionFrame::ArrangeLevelEditors(bool shown)
{
    lbItemLevels->setVisible(shown);
    edItemLevels->setVisible(shown);
    sbItemLevels->setVisible(shown);
}

// Leaves one item editor showing: the drop-down whose position in m_dropDownEditors equals the
// type's editor number, or edItemCode when the type has no drop-down. For SO, with number 1,
// m_dropDownEditors[1] appears and the others are hidden.
void glqueryframes::ItemConditionFrame::ArrangeItemEditors(const QString& itemType)
{
    lbItemName->setText(CaptionOf(itemType));
    ArrangeLevelEditors(GLItemEntry::IsLevelType(itemType));
    const DropDown* d = DropDownOf(itemType);
    for (int i = 0; i < m_dropDownEditors.size(); ++i)
        m_dropDownEditors[i]->setVisible(d && d->editor == i);
    edItemCode->setVisible(!d);
    if (d) {
        platform::ui::LookupComboBox* editor = m_dropDownEditors[d->editor];
        // The list is opened and bound only when its type is shown. Showing the type again costs
        // little, as both calls return early once their work is done.
        GLItemEntry::BindDropDown(*editor, DropDownList(*d), *d, *cdsWhere);
    }
}

void glqueryframes::ItemConditionFrame::edItemTypePropertiesChange()
{
    // A reset during loading would wipe the item value that is being loaded.
    if (!cdsWhere->Active() || m_loading)
        return;
    // Held until the end, because the reset and the new binding can fire value changes, and these
    // would reach btnRefreshClick with a half-changed record.
    m_busy = true;
    EditWhere();
    const QString type = cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString();
    // The old value belongs to another type, so it has to go before the new editor is bound to the
    // same fields.
    m_entry->ResetForType(type);
    // The detail type follows the item type unless it is A: with detail S and new item type C the
    // detail becomes C, while A stays A.
    if (cdsWhere->FieldByName(QStringLiteral("DetailType")).AsString() != QLatin1String("A"))
        cdsWhere->FieldByName(QStringLiteral("DetailType")).SetAsString(type);
    SetLevels(sbItemLevels, edItemLevels, "ItemLevels", 0);
    ApplyAccountFilter();
    ArrangeItemEditors(type);
    // A drop-down type steps through a copy of its list.
    if (const DropDown* d = DropDownOf(type)) {
        ClientDataSet& list = DropDownList(*d);
        // Stepping moves the cursor, so it gets a data set of its own and leaves the drop-down's
        // list where it is.
        cdsItem->SetData(list.Data());
        cdsItem->First();
    }
    // No item is chosen yet, so there is nothing to step from. SetPriorNextButtons brings the
    // buttons back after a choice.
    btnPriorItem->hide();
    btnNextNext->hide();
    ShowRecord();
    m_busy = false;
}

// ------------------------------------------------------------------ drop-downs and refresh

void glqueryframes::ItemConditionFrame::DropDownValueChanged(platform::ui::LookupComboBox* editor)
{
    // Several drop-downs are bound to the same field, such as ItemID, so a write to it can change
    // hidden editors too. Only the one on screen may start a refresh.
    if (m_loading || m_busy || editor->isHidden())
        return;
    // ItemDesc holds the text taken last; an equal text means the choice is already in force.
    if (cdsWhere->FieldByName(QStringLiteral("ItemDesc")).AsString() != editor->DisplayText())
        btnRefreshClick();
}

void glqueryframes::ItemConditionFrame::btnRefreshClick()
{
    const glqueryframes::FlagScope busy(m_busy, true);
    // Posting first brings the key chosen in the bound editor into cdsWhere, where the steps below
    // read it.
    PostAndEdit();
    const QString type = cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString();
    const DropDown* d = DropDownOf(type);
    if (d && !m_dropDownEditors[d->editor]->isHidden()) {
        platform::ui::LookupComboBox* editor = m_dropDownEditors[d->editor];
        // The text is found from the stored key, which ties it to the record. What the editor
        // displays serves only when the key yields no text.
        const QString shown = editor->ResultTextOf(cdsWhere->FieldByName(QLatin1String(d->boundField)).Value());
        m_entry->TakeDropDown(*d, shown.isEmpty() ? editor->DisplayText() : shown);
    }
    // TakeDropDown may have moved the cursor of the item list, and the buttons depend on its
    // position, so they are set afterwards.
    SetPriorNextButtons();
    Refresh();
}

void glqueryframes::ItemConditionFrame::SetPriorNextButtons()
{
    bool prior = false, next = false;
    m_entry->StepButtons(prior, next);
    btnPriorItem->setVisible(prior);
    btnNextNext->setVisible(next);
}

void glqueryframes::ItemConditionFrame::edCurPropertiesEditValueChanged()
{
    if (m_loading || m_busy)
        return;
    // As with the item, a name equal to the one in the record needs no refresh.
    if (cdsWhere->FieldByName(QStringLiteral("CurrName")).AsString() != edCur->DisplayText())
        btnRefreshClick();
}

// ------------------------------------------------------------------ taking rows

void glqueryframes::ItemConditionFrame::TakeListItem()
{
    // While the fields are written, m_busy keeps the editors from answering with refreshes of
    // their own; StepItem refreshes once when the row has been taken.
    const glqueryframes::FlagScope busy(m_busy, true);
    PostAndEdit();
    m_entry->TakeListItem(cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString());
    PostAndEdit();
    ShowRecord();
}

void glqueryframes::ItemConditionFrame::ClearItem()
{
    // This leaves ItemDesc empty, so a caller that wants 全部 shown has to write it afterwards.
    m_entry->ClearItem();
    SetLevels(sbItemLevels, edItemLevels, "ItemLevels", 0);
}

// ------------------------------------------------------------------ pick dialogs

TSelAccountingCheckItemForm* glqueryframes::ItemConditionFrame::CheckItemPicker()
{
    return m_entry->CheckItemPicker();
}

TSelCheckItemClassForm* glqueryframes::ItemConditionFrame::CheckClassPicker()
{
    return m_entry->CheckClassPicker();
}

TDefDistrictForm* glqueryframes::ItemConditionFrame::DistrictPicker()
{
    return m_entry->DistrictPicker();
}

TDefMCaseForm* glqueryframes::ItemConditionFrame::MaterialClassPicker()
{
    return m_entry->MaterialClassPicker();
}

TSelListForm* glqueryframes::ItemConditionFrame::ListPicker(const QString& itemType)
{
    // Gives nullptr for types without a flat pick list, such as the trees and the drop-downs.
    return m_entry->ListPicker(itemType);
}

void glqueryframes::ItemConditionFrame::edItemCodePropertiesButtonClick()
{
    const glqueryframes::FlagScope busy(m_busy, false);
    const QString type = cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString();
    // Drop-down types are chosen in their own editor, and the item list has to stay the copy that
    // TakeDropDown moves through.
    if (DropDownOf(type))
        return;
    // The label text becomes the title of the class tree; the other types do not use it.
    if (m_entry->Pick(type, lbItemName->text())) {
        PostAndEdit();
        ShowRecord();
        Refresh();
    }
    SetPriorNextButtons();
}

// ------------------------------------------------------------------ typed item text

bool glqueryframes::ItemConditionFrame::LookupItem(const QString& type, const QString& text, QString& errorText)
{
    QString test;
    switch (m_entry->LookUp(type, text, errorText, &test)) {
    case GLItemEntry::ItemEntry::Found::Refused:
        return false;
    case GLItemEntry::ItemEntry::Found::Taken:
    // A type without a look-up is no error: the text passes and the record is left as it was.
    case GLItemEntry::ItemEntry::Found::NoLookup:
        return true;
    case GLItemEntry::ItemEntry::Found::Several:
        // Only types listed in kLookups give Several, and ListPicker has a dialog for each of
        // them. A new row in that table needs a dialog too, because the code below relies on a
        // picker.
        break;
    }
    // Two or more: the type's pick list with the text and the same test.
    TSelListForm* picker = ListPicker(type);
    // One check-item dialog serves the DEF: types, so its class has to be set before it is shown:
    // DEF:7 gives 7.
    if (type.startsWith(QLatin1String("DEF:")))
        CheckItemPicker()->SetCheckClass(GLItemEntry::CheckClassOf(type));
    if (auto* partner = qobject_cast<TSelPartnerForm*>(picker); partner && partner->ckOpen)
        partner->ckOpen->setChecked(false);
    picker->edValue->setText(text);
    picker->ExtraWhereText = test;
    if (Accepted(*picker, picker->cdsData))
        m_entry->TakeRow(*picker->cdsData, type);
    // A cancelled dialog returns true as well: the record keeps its former item and the validation
    // raises no error.
    return true;
}

void glqueryframes::ItemConditionFrame::edItemCodePropertiesValidate(Variant& value, QString& errorText, bool& error)
{
    const glqueryframes::FlagScope busy(m_busy, false);
    // Text made of blanks alone counts as empty and therefore clears the item.
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (text.isEmpty()) {
        ClearItem();
        // Has to follow ClearItem, which empties this field.
        cdsWhere->FieldByName(QStringLiteral("ItemDesc")).SetAsString(kAll);
        btnPriorItem->hide();
        btnNextNext->hide();
        ShowRecord();
        Refresh();
        return;
    }
    const QString type = cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString();
    // A platform::Error from the look-up ends as an error text of the validation and does not
    // leave the handler.
    try {
        if (!LookupItem(type, text, errorText)) {
            error = true;
            return;
        }
    } catch (const platform::Error& e) {
        errorText = e.Message();
        error = true;
        return;
    }
    PostAndEdit();
    if (cdsPublic->Active() && !cdsPublic->IsEmpty()) {
        ShowRecord();
        Refresh();
    }
}

// ------------------------------------------------------------------ previous and next

void glqueryframes::ItemConditionFrame::StepItem(int step)
{
    // False at either end of the list, or when the list is closed or empty; the current item then
    // stays.
    if (!m_entry->Step(step))
        return;
    TakeListItem();
    Refresh();
    // Comes last, since the buttons depend on both the new position and the item just taken.
    SetPriorNextButtons();
}

void glqueryframes::ItemConditionFrame::btnPriorItemClick()
{
    StepItem(-1);
}

void glqueryframes::ItemConditionFrame::btnNextNextClick()
{
    StepItem(1);
}

// ------------------------------------------------------------------ levels

void glqueryframes::ItemConditionFrame::SetLevels(QSpinBox* spin, platform::ui::MaskEdit* edit, const char* field, int value)
{
    // The record has to accept writes before TakeLevels is given the field.
    EditWhere();
    TakeLevels(spin, edit, *cdsWhere, field, value);
}

void glqueryframes::ItemConditionFrame::sbItemLevelsPropertiesEditValueChanged()
{
    // Both level editors are handed over together, whichever of them changed, so the spin box and
    // the typed text take the same path.
    SetLevels(sbItemLevels, edItemLevels, "ItemLevels", sbItemLevels->value());
}

void glqueryframes::ItemConditionFrame::edItemLevelsPropertiesValidate(Variant& value, QString&, bool&)
{
    SetLevels(sbItemLevels, edItemLevels, "ItemLevels", TypedLevels(value));
}

void glqueryframes::ItemConditionFrame::sbItemLevelsMouseMove()
{
    ShowLevels(sbItemLevels, *cdsWhere, "ItemLevels");
}

void glqueryframes::ItemConditionFrame::sbDetailLevelsPropertiesEditValueChanged()
{
    // The detail levels have their own pair of editors and their own field, but go through the
    // same SetLevels.
    SetLevels(sbDetailLevels, edDetailLevels, "DetailLevels", sbDetailLevels->value());
}

void glqueryframes::ItemConditionFrame::edDetailLevelsPropertiesValidate(Variant& value, QString&, bool&)
{
    SetLevels(sbDetailLevels, edDetailLevels, "DetailLevels", TypedLevels(value));
}

void glqueryframes::ItemConditionFrame::sbDetailLevelsMouseMove()
{
    ShowLevels(sbDetailLevels, *cdsWhere, "DetailLevels");
}
