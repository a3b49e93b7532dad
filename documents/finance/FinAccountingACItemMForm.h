#pragma once
// The account's check-item format picker: the required standard items
// (the boxes of plCheck in edCheck's popup), the optional ones an account
// already has (the hidden edUnCheck), and eight user-defined slots, each a
// check-item type (edACItem1..8 over cdsClass without the cash-flow type 0)
// with a hidden required/optional chooser and a define button. The caller
// sets SlotLocks (1 to 4 from the account), calls LoadFormat, shows the
// dialog and, after OK, reads ReadFormat.

#include "documents/finance/CheckItemFormat.h"
#include "framework/QXDialogForms.h"

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class TQXBitBtn;
class TFinAccountingCheckItemDefMForm;
class TFinAccountingCheckItemMForm;

namespace platform::ui {
class CheckBox;
class LookupComboBox;
class PopupEdit;
class TextEdit;
} // namespace platform::ui

class TFinAccountingACItemMForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinAccountingACItemMForm(QWidget* parent = nullptr);
    ~TFinAccountingACItemMForm() override;

    // A locked slot that the loaded format names is shown read only.
    std::array<bool, finance::SlotCount> SlotLocks{};

    void LoadFormat(const QString& acItemFormat);
    finance::FormatText ReadFormat() const;
    // "确认(&O)": the duplicate check of slots 1 to 4, then OK.
    bool Confirm();
    // The define button of slot (1 to 8): a new type for an empty slot,
    // else the items of the slot's type.
    void DefineSlotType(int slot);
    // Both boxes of an item exclude each other; the editors show the captions.
    void UpdateItemBoxes();

    finance::CheckItemSelection Selection() const;

    platform::ClientDataSet *cdsClass, *cdsDefFields;
    platform::ui::PopupEdit *edCheck, *edUnCheck;
    QWidget* plCheck;
    QWidget* plUnCheck;
    // In the order of finance::StandardItem.
    std::array<platform::ui::CheckBox*, finance::StandardItemCount> requiredBoxes{};
    std::array<platform::ui::CheckBox*, finance::StandardItemCount> optionalBoxes{};
    std::array<platform::ui::LookupComboBox*, finance::SlotCount> slotPickers{};
    std::array<QComboBox*, finance::SlotCount> slotChoosers{};
    std::array<TQXBitBtn*, finance::SlotCount> slotButtons{};
    TQXBitBtn *btnSave, *btnClose;

    TFinAccountingCheckItemDefMForm* DefinitionEditor() const { return m_defEditor.get(); }
    TFinAccountingCheckItemMForm* ItemForm() const { return m_itemForm.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OpenTypes();
    QHash<int, QString> TypeNames() const;

    std::unique_ptr<TFinAccountingCheckItemDefMForm> m_defEditor;
    std::unique_ptr<TFinAccountingCheckItemMForm> m_itemForm;
};
