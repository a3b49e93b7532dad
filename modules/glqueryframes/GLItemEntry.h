#pragma once
// Entry of one check-item value, shared by the auxiliary-item query frame
// and the one-line item picker frame: which fields a list row gives the
// condition record per item type, the drop-down lists (loaded once, with a
// "全部" row as data), the pick dialogs (made on first use, kept until
// FreeSelectors), the typed look-ups (every text a quoted literal with its
// quotes doubled), the list behind the current value (cdsItem) with its
// previous/next rule. The frames differ in parameters only: the look-up
// table of the member types and whether a warehouse keeps its WHID.
//
// The engine writes the record's item fields (ItemID, ItemCode,
// ItemLevelCode, ItemDesc, ItemFTCode, ItemLevels, Project, ItemAcctType)
// and puts the record into edit when it does; posting, showing and calling
// the host stay with the frame.

#include "framework/common/pickers/SelListForm.h"

#include <QPointer>
#include <array>
#include <memory>
#include <QString>
#include <span>

class TSelAccountingCheckItemForm;
class TSelCheckItemClassForm;
class TDefDistrictForm;
class TDefMCaseForm;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class LookupComboBox;
}

namespace GLItemEntry {

extern const QString kAllItems;   // "全部"

// A drop-down type: its editor (index 0..9 in the order OG, SO, PO, PJ,
// SYS:SG, SYS:CG, SYS:DC, SYS:SA, SYS:CI, SYS:PG), the record field the
// editor is bound to, the list key, the shown column (which also carries
// the row "全部"), the drop-down's columns and the list's source (a shell
// list CDS_… or a provider).
struct DropDown {
    const char* type;
    int editor;
    const char* boundField;
    const char* key;
    const char* shown;
    const char* listFields;
    const char* source;
};
constexpr int kDropDownCount = 10;
const DropDown* DropDownOf(const QString& itemType);
// Copies the shell's list dataset of that name (CDS_…) into list; false,
// list untouched, when the session has no such open list.
bool CopyShellList(platform::ClientDataSet& list, const QString& name);
// Opens list on first use (a copy of the shell list or the provider; a
// session without the shell list gets an empty one) and adds its row
// "全部" with an empty key as data: before the first row (allFirst) or
// after the last.
platform::ClientDataSet& OpenDropDownList(platform::ClientDataSet& list, const DropDown& dropDown, bool allFirst);
// Points editor at list (once): its key, the drop-down's columns the list
// has, the shown column and the record field it writes.
void BindDropDown(platform::ui::LookupComboBox& editor, platform::ClientDataSet& list, const DropDown& dropDown,
                  platform::ClientDataSet& where);

// Adds the item and detail fields of a condition record (ItemType …
// Project, DetailType … DetailProject), in that order.
void AddItemFields(platform::ClientDataSet& record);

// The check-item id of "DEF:n" and "LEVEL:n"; -1 when it is no whole number.
int CheckClassOf(const QString& itemType);
// n for "DEF:n" and "LEVEL:n", xx for "SYS:xx", the code itself otherwise.
QString AcctTypeOf(const QString& itemType);
// The tree types whose detail level may be chosen.
bool IsLevelType(const QString& itemType);

// The typed look-up of a member type: provider, code and name columns with
// their comparison, order, message when nothing matches (nullptr: the
// item term's message "未找到指定" + item word + "编码记录！").
struct LookupRule {
    const char* type;   // "DEF:" for every DEF:n
    const char* provider;
    const char* code;
    TSelListForm::Match codeMatch;
    const char* name;
    TSelListForm::Match nameMatch;
    const char* order;
    const char* message;
    const char* equalFields = nullptr;   // further columns compared for equality, ";"-separated
};

struct EntryRules {
    std::span<const LookupRule> lookups;
    bool warehouseId;   // a warehouse writes its WHID into ItemID
    int memberRows;     // rows a member look-up fetches (2: a second match opens the pick list)
};

class ItemEntry {
public:
    ItemEntry(const EntryRules& rules, platform::ClientDataSet& where, platform::ClientDataSet& item,
              platform::ClientDataSet& scratch);
    ~ItemEntry();
    ItemEntry(const ItemEntry&) = delete;
    ItemEntry& operator=(const ItemEntry&) = delete;

    // The ten drop-down lists (cdsOGCode … cdsMCa, in editor order), owned
    // here; the frames show them under their own names.
    void ExposeLists(platform::ClientDataSet** const (&targets)[kDropDownCount]);
    // A drop-down type's list, opened on first use (OpenDropDownList).
    platform::ClientDataSet& OpenList(const DropDown& dropDown, bool allFirst);

    // The type change (ItemType already set): item fields emptied, ItemDesc "全部", ItemAcctType,
    // cdsItem unfiltered and closed (the frame then fills it for a drop-down).
    void ResetForType(const QString& itemType);
    // ItemID, ItemCode, ItemLevelCode, ItemFTCode, ItemLevels, ItemDesc emptied.
    void ClearItem();
    // Copies a list row into the record by type (the fields of the take rule).
    void TakeRow(platform::ClientDataSet& row, const QString& itemType);
    // cdsItem's current row into the record.
    void TakeListItem(const QString& itemType) { TakeRow(m_item, itemType); }
    // Moves cdsItem by step; false (and nothing moved) at its ends or while closed.
    bool Step(int step);
    // The previous/next buttons: hidden without a value, else by cdsItem's row.
    void StepButtons(bool& prior, bool& next) const;
    // After a drop-down choice: cdsItem on the bound key (or the row
    // "全部"), ItemDesc the shown text, and the extra fields of SYS:SA and PJ.
    void TakeDropDown(const DropDown& dropDown, const QString& shownText);

    // The pick dialog of a dialog type; true when a row was taken (cdsItem
    // then holds the dialog's list, for trees the chosen node's siblings).
    // classTitle: the title noun of the check-item class tree.
    bool Pick(const QString& itemType, const QString& classTitle);

    enum class Found { Taken, Refused, Several, NoLookup };
    // A typed text: Taken (record written), Refused (errorText set),
    // Several (a member look-up fetched more than one row; cdsPublic holds
    // them and test the condition), NoLookup (a type without one).
    Found LookUp(const QString& itemType, const QString& text, QString& errorText, QString* test = nullptr);

    TSelListForm* ListPicker(const QString& itemType);
    TSelAccountingCheckItemForm* CheckItemPicker();
    TSelCheckItemClassForm* CheckClassPicker();
    TDefDistrictForm* DistrictPicker();
    TDefMCaseForm* MaterialClassPicker();
    void FreeSelectors();

private:
    const LookupRule* LookupOf(const QString& itemType) const;
    bool OpenFirst(const char* provider, const QString& command);
    void Edit();

    EntryRules m_rules;
    std::array<std::unique_ptr<platform::ClientDataSet>, kDropDownCount> m_dropDownLists;
    platform::ClientDataSet& m_where;
    platform::ClientDataSet& m_item;
    platform::ClientDataSet& m_public;
    QPointer<TSelListForm> m_supplierPicker, m_customerPicker, m_deptPicker, m_empPicker, m_whPicker, m_partPicker;
    QPointer<TSelAccountingCheckItemForm> m_checkItemPicker;
    QPointer<TSelCheckItemClassForm> m_checkClassPicker;
    QPointer<TDefDistrictForm> m_districtPicker;
    QPointer<TDefMCaseForm> m_mcasePicker;
};

} // namespace GLItemEntry
