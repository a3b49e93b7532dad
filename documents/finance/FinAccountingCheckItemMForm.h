#pragma once
// The check-item maintenance form: the items of one check-item type in a
// grid whose columns the type's column definitions lay out, the type's
// category tree in the popup of the category column ("分类"), and the
// type's definition through the definition editor. Items are added and
// deleted in the form and sent by "保存(&S)" in one server transaction
// (new items take their ids from the counter T0102055, over all types);
// a failed save keeps the form open with the user's rows. Categories are
// added and edited through the category editor and deleted here with
// their subtree when no item uses them.

#include "framework/QXDialogForms.h"

#include <memory>

class QFrame;
class QLabel;
class TQXBitBtn;
class TFinAccountingCheckItemDefMForm;
class TFinAccountingCheckItemClassMForm;

namespace platform::ui {
class GridColumn;
class GridView;
class LookupComboBox;
} // namespace platform::ui

class TFinAccountingCheckItemMForm : public TFindDialogForm {
    Q_OBJECT
public:
    explicit TFinAccountingCheckItemMForm(QWidget* parent = nullptr);
    ~TFinAccountingCheckItemMForm() override;

    // The type shown (the class selector's value); -1 defines a new type at
    // the next show.
    void SetTypeID(int aCheckID);
    int TypeID() const { return m_typeID; }

    // Read-only: items, types and categories are shown but not changed (the
    // chart list opens the form so below full rights).
    void SetReadOnly(bool on);
    bool ReadOnly() const { return m_readOnly; }

    // What showing the form does: reloads the types and all items.
    void LoadItems();
    // Lays the grid out for the shown type and reloads its categories.
    void ShowType();
    // The definition editor for a new type (or the shown one); true after OK.
    bool EditCheckClass(bool newType);

    void AppendItem();
    // After the question; false when refused or declined.
    bool DeleteItem();
    // "保存(&S)": true after the commit (the form closes with OK).
    bool SaveItems();
    // The refusal of a save: a new or changed item without code or name,
    // or with a code another item of its type has (naming the row); empty
    // when the items may be saved.
    QString RefusedItem();

    // The category popup's commands.
    void ShowCategoryPopup();
    // A leaf category into the focused item; false with the warning otherwise.
    bool ChooseCategory();
    bool AppendCategory();
    bool EditCategory();
    bool DeleteCategory();
    void UpdateCategoryButtons();

    // The temporary key the next new item gets.
    int NextTemporaryID() const { return m_nextTemporaryID; }

    platform::ClientDataSet *cdsClass, *cdsDefFields, *cdsCheckItem, *cdsCheckLevels, *cdsDC;
    platform::ui::LookupComboBox* edClass;
    platform::ui::GridView *tvData, *tvClass;
    platform::ui::GridColumn* colClass;   // "分类": the item's DacvClassDesc
    platform::ui::GridColumn* colNullStr;
    QFrame* plClassPopop;
    TQXBitBtn *btnAppendClass, *btnEditClass, *btnAppend, *btnDelete, *btnSave, *btnClose;
    TQXBitBtn *btnAppendCheckClass, *btnEditCheckClass, *btnDeleteCheckClass;

    TFinAccountingCheckItemDefMForm* DefinitionEditor() const { return m_defEditor.get(); }
    TFinAccountingCheckItemClassMForm* CategoryEditor() const { return m_classEditor.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ReloadCategories(int focusID);
    void UpdateItemButtons();
    void Warn(const QString& text);

    static constexpr int NoType = -2;
    int m_typeID = -1;
    int m_filterType = -1;        // the items and definitions shown
    int m_laidOutType = NoType;   // the type the grid's columns belong to
    int m_nextTemporaryID = 1;
    bool m_defining = false;
    bool m_readOnly = false;
    bool m_defineAtShow = false;
    std::unique_ptr<TFinAccountingCheckItemDefMForm> m_defEditor;
    std::unique_ptr<TFinAccountingCheckItemClassMForm> m_classEditor;
};
