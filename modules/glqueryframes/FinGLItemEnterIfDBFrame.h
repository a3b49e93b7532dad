#pragma once
// The one-line item picker of the auxiliary-item books (256 × 18): the user
// chooses one value of an item type, or "全部". The frame shows the editor
// of the type — the item editor with its pick dialog and typed look-up, or
// one of ten drop-down lists — keeps the list the value came from so that
// two small arrows step to the previous or next value, and calls OnReload
// with true after every new choice. It shares its entry rules with the
// auxiliary-item query frame (GLItemEntry::ItemEntry).
//
// Use (a book):
//   picker = new TFinGLItemEnterIfDBFrame(lowerPanel);
//   picker->OnReload = [this](bool) { LoadData(); };
//   picker->InitConditions();
//   picker->cdsItemType->SetData(detailTypes.Data());
//   picker->Suspended = false;                     // preparation done
//   picker->Suspended = true; picker->SetItemType("S"); …; picker->Suspended = false;
//   picker->FreeSelectors();                       // before the book frees it
//
// Typed texts: a supplier, customer, department, employee, warehouse or
// item whose code or name equals the text; a region whose full name
// contains it; an item class or class level whose code equals or full
// name contains it; a check-item value whose code equals or name contains
// it. The first match is taken; every text enters the condition as a
// quoted literal with its quotes doubled.

#include "platform/core/Variant.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class ButtonEdit;
class CustomEdit;
class EditStyle;
class LookupComboBox;
} // namespace platform::ui
namespace GLItemEntry {
class ItemEntry;
}

class TFinGLItemEnterIfDBFrame : public QWidget {
    Q_OBJECT
public:
    explicit TFinGLItemEnterIfDBFrame(QWidget* parent = nullptr);
    ~TFinGLItemEnterIfDBFrame() override;

    // ---- datasets
    platform::ClientDataSet* cdsWhere = nullptr;      // the one-row condition record
    platform::ClientDataSet* cdsItemType = nullptr;   // the types (ItemType, ItemTypeDesc); the host fills it
    platform::ClientDataSet* cdsItem = nullptr;       // the list behind the current value
    platform::ClientDataSet* cdsPublic = nullptr;     // typed look-ups
    platform::ClientDataSet* cdsOGCode = nullptr;
    platform::ClientDataSet* cdsSOCode = nullptr;
    platform::ClientDataSet* cdsPOCode = nullptr;
    platform::ClientDataSet* cdsProject = nullptr;
    platform::ClientDataSet* cdsSuppGroup = nullptr;
    platform::ClientDataSet* cdsCustGroup = nullptr;
    platform::ClientDataSet* cdsDC = nullptr;
    platform::ClientDataSet* cdsSA = nullptr;
    platform::ClientDataSet* cdsIndustry = nullptr;
    platform::ClientDataSet* cdsMCa = nullptr;

    // ---- controls (all editors at 0, 0, 256 × 18; one visible)
    platform::ui::EditStyle* escWrite = nullptr;
    platform::ui::EditStyle* escRead = nullptr;
    platform::ui::ButtonEdit* edItemCode = nullptr;   // shows ItemDesc
    platform::ui::LookupComboBox* edOGCode = nullptr;
    platform::ui::LookupComboBox* edSOCode = nullptr;
    platform::ui::LookupComboBox* edPOCode = nullptr;
    platform::ui::LookupComboBox* edProject = nullptr;
    platform::ui::LookupComboBox* edSuppGroup = nullptr;
    platform::ui::LookupComboBox* edCustGroup = nullptr;
    platform::ui::LookupComboBox* edDC = nullptr;
    platform::ui::LookupComboBox* edSA = nullptr;
    platform::ui::LookupComboBox* edIndustry = nullptr;
    platform::ui::LookupComboBox* edMCa = nullptr;
    TQXSpeedButton* btnPriorItem = nullptr;   // "显示上一核算项目"
    TQXSpeedButton* btnNextNext = nullptr;    // "显示下一核算项目"

    // ---- set by the host
    std::function<void(bool)> OnReload;
    bool Suspended = false;   // on from InitConditions until the host clears it

    // ---- operations of the host
    // Once per frame: styles, the record with its one row (ItemDesc "全部").
    void InitConditions();
    // Switches the record to a type: the value "全部", both arrows hidden; no reload.
    void SetItemType(const QString& itemType);
    // The item editor shows desc (a value the host wrote into the record).
    void ShowItemDesc(const platform::Variant& desc);
    void FreeSelectors();

    bool Busy() const { return m_busy; }
    // The visible editor (edItemCode or one of the drop-downs).
    platform::ui::CustomEdit* VisibleEditor() const;

    // ---- handlers
    void edItemCodePropertiesButtonClick();
    // The typed text of edItemCode; error set with the message when refused.
    void edItemCodePropertiesValidate(platform::Variant& value, QString& errorText, bool& error);
    // Any of the ten drop-down editors (edOGCode … edMCa).
    void DropDownValueChanged(platform::ui::LookupComboBox* editor);
    void btnRefreshClick();
    void btnPriorItemClick();
    void btnNextNextClick();

private:
    void BuildControls();
    void BuildRecord();
    void EditWhere();
    void PostAndEdit();
    void ShowRecord();
    void Reload();
    void SetPriorNextButtons();
    void StepItem(int step);

    std::vector<std::unique_ptr<platform::ClientDataSet>> m_lists;
    QList<platform::ui::LookupComboBox*> m_dropDownEditors;
    std::unique_ptr<GLItemEntry::ItemEntry> m_entry;
    bool m_busy = false;
};
