#pragma once
// TGLItemBookForm: what the three check-item books share (the check-item
// general ledger, the check-item detailed ledger and the check-item balance
// table), on the GL book base TGLBookForm.
//
// Each book comes as two twins (Twin): its own form, opened by the shell or
// by another book, and a linked form for callers outside the books, which
// hand it a condition record with RefDataType (the object type whose right
// governs the drill-down) and RefMCode. The twins differ only in:
// - the query frame: TFinGLItemBalanceIfDBFrame (own) or its linked twin
//   TFinGLItemSBalanceIfDBFrame, both a glqueryframes::ItemConditionFrame;
// - the titles (Names::title / Names::linkedTitle, the window caption
//   gets " - 联查");
// - the first, empty list: the own twin opens it under the never-true
//   condition "-1=1" and shows the prompt, the linked one opens it without
//   a condition and shows no prompt;
// - the drill-down right: the own twin reads it at creation for
//   Names::drillObjType, the linked one in SetModuleParams from the
//   received RefDataType (before a reset or a query, not when it keeps its
//   list; 0 until then);
// - the drill-down packet: the own twin writes its object type into
//   DataType; the linked one swaps DataType and RefDataType, writes its own
//   module code into RefMCode and opens the target's linked twin
//   (Names::drillModule + "S");
// - printing: the own twin prints through the framework (change logs
//   merged first); the linked one hands its rows, the condition record and
//   "RowID" to "PRTB" as they stand.
//
// The query guard (RunItemQuery) runs a book's batches and read:
// nothing without the frame, without an item type (ItemTypeText) or while
// Querying; then
// QueryBusy and the frame's NoAutoRefresh set, the record posted, inside
// TGLBookForm::RunGuardedLoad: the frame's ResolvePeriods, the begin
// period against the GL start period ("开始期间不能小于总账启用期间！"),
// the shell's periods with the year-begin period (GLItemCaseBatches::ShellPeriods,
// YearBeginPeriod for case Three), the record's query fields
// (StampConditions), the book's body. The clean-up always runs: the record
// of the query copied into cdsOpenWhere (the snapshot), QueryBusy and
// NoAutoRefresh cleared, the drill button set (UpdateDrillButton).
//
// SetModuleParams (mode, caption, packet): Querying set; the book's
// BeginModuleParams; a non-empty packet into the frame (LoadConditions) and
// the book's ConditionsLoaded; mode "O" queries (the linked twin reads its
// right first); another mode keeps the list when it is open and the
// snapshot has the record's ItemType and DetailType, else resets it (the
// linked twin reads its right first): the book's result dropped and made
// empty, the list reopened empty, the book's ResetColumns, the prompt
// "请指定" + title + "查询条件后，单击刷新数据按钮！". Last the book's
// EndModuleParams (by default the drill button) and Querying cleared.

#include "modules/bookbase/BookGrid.h"
#include "modules/bookbase/GLBookForm.h"

#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <functional>

class TFinGLItemBalanceIfDBFrame;
class TFinGLItemSBalanceIfDBFrame;

namespace glqueryframes {
class ItemConditionFrame;
}
namespace GLItemCaseBatches {
struct Periods;
}
namespace platform {
class ClientDataSet;
class Field;
} // namespace platform
namespace platform::ui {
class LookupComboBox;
}

namespace bookbase {

// "请指定" + title + "查询条件后，单击刷新数据按钮！"
QString NoDataPrompt(const QString& title);
// Access levels 1 (full), 2 (draft) and 3 (read only) may drill down.
bool CanDrill(int accessLevel);
// The office types "SO" and "PO": their rows carry the department code in
// ItemCode (the name step) and the office's own code in ItemLevelCode.
bool IsOfficeType(const QString& itemType);
// Raises "开始期间不能小于总账启用期间！" when begin < glStart.
void CheckBeginPeriod(int beginPeriodID, int glStartPeriodID);

// The item a result row names, for the drill-down packet.
struct RowItem {
    platform::Variant id;
    QString code;
    QString name;
    QString levelCode;
    QString ftCode;
};
// The packet's item fields from a row: ItemID, ItemCode (the level code
// for "SO"/"PO"), ItemDesc := name, ItemLevelCode, ItemFTCode, Project :=
// the level code. The packet is in edit state.
void SetPacketItem(platform::ClientDataSet& packet, const QString& itemType, const RowItem& item);
// The packet's detail fields emptied and DetailDesc := "全部".
void ClearPacketDetail(platform::ClientDataSet& packet);

// "借", "贷", else "平" as the display text of a direction field.
void ShowDirection(platform::Field* field);

// The detail object chooser of a book's option panel (edDetailType).
platform::ui::LookupComboBox* NewDetailTypeBox(QWidget* parent);

} // namespace bookbase

class TGLItemBookForm : public TGLBookForm {
    Q_OBJECT
public:
    enum class Twin { Own, Linked };

    // What a book names; the linked twin derives its own from them.
    struct Names {
        int objType = 0;          // the book's rights object type (2066)
        int drillObjType = 0;     // the target's, read at creation by the own twin (2067)
        QString moduleCode;       // "F066"; the linked twin's is moduleCode + "S"
        QString drillModule;      // "F067"; the linked twin opens drillModule + "S"
        QString title;            // "辅助核算项目总账"
        QString linkedTitle;      // "定制核算项目总账"
        QString provider;         // the result's provider ("QX_FINGLItem")
        QString showCaption;      // btnShow
        QString showHint;
        QString initResultText;   // the batch that makes the result table empty (dropping it first)
        QString dropResultText;   // the batch that drops it (run at creation and when the form goes)
    };

    TGLItemBookForm(const Names& names, Twin twin, QWidget* parent = nullptr);
    ~TGLItemBookForm() override;

    bool IsLinked() const { return m_twin == Twin::Linked; }
    // "F066" or "F066S".
    QString OwnModuleCode() const;
    // "F067" or "F067S".
    QString DrillModuleCode() const;
    // The title PrepareModule sets (title or linkedTitle).
    QString BookTitle() const;

    // ---- the frame
    glqueryframes::ItemConditionFrame* QueryFrame = nullptr;
    // The frame as the own (linked) twin's class; nullptr for the other twin.
    TFinGLItemBalanceIfDBFrame* OwnFrame() const;
    // The frame's condition record (nullptr before CreateFrame).
    platform::ClientDataSet* Where() const;
    // The caption of the record's item type (the frame's CaptionOf: the
    // list's, also for the types the list does not offer but a loaded
    // record may bring, such as "SO" or "W"); empty without one.
    QString ItemTypeText() const;

    // ---- state
    // Set at creation and while a query runs, cleared when a query ends.
    bool QueryBusy = true;
    // The access level for drilling down (0 none, 1 full, 2 draft, 3 read only).
    int DrillRight = 0;

    // ---- components
    TQXSpeedButton* btnShow = nullptr;   // the drill-down, with the navigation buttons
    platform::ClientDataSet* cdsPublic = nullptr;   // period look-up and drill-down packet

    // ---- preparation (a book's PrepareModule)
    // Title (BookTitle) and sub-title "查阅"; the frame of the twin in plNote
    // with the form's font, its reload := LoadData(true), InitFrame;
    // OnlyIsNode := true, posted.
    void CreateFrame();
    // After CreateFrame: the order, the browse form's preparation with the
    // empty result (DropResult, InitResult) and the first list (own twin:
    // "-1=1" and the prompt; linked: no condition, no prompt); Querying
    // cleared at the end (the first, empty load is done).
    void PrepareItemBook(bool& canShow, const QString& orderBy);

    // A box of plCK bound to a boolean field of the condition record; a
    // click posts and reloads unless Querying or QueryBusy (so a click
    // before the first query changes only the condition).
    platform::ui::CheckBox* AddItemOption(const QString& name, const QString& caption, const QString& field);
    // A box of plCK bound to nothing (ckShowQty); clicked runs on a click
    // unless Querying.
    platform::ui::CheckBox* AddPlainOption(const QString& name, const QString& caption,
                                           const std::function<void()>& clicked);

    // ---- the query
    // See the header comment; body gets the query's periods. Returns true
    // when the body ran through (an error is shown, not raised).
    bool RunItemQuery(const std::function<void(const GLItemCaseBatches::Periods& periods)>& body);
    // The periods of the record's range with the shell's GL periods; for
    // case Three the year-begin period through cdsPublic.
    GLItemCaseBatches::Periods QueryPeriods();

    // ---- the drill-down
    // cdsPublic := the snapshot, edited: DataType := the object type (own),
    // or DataType and RefDataType swapped and RefMCode := OwnModuleCode()
    // (linked); then setFields, post, merge, and OpenModule of the target
    // (DrillModuleCode()) with the own handle, mode "O", title "O" and the
    // packet's XML; wait cursor and shell lock around it, undone also on an
    // error (which goes to the caller). Nothing without a snapshot or rows.
    // Returns the handle OpenModule gave.
    int OpenDrillDown(const std::function<void(platform::ClientDataSet& packet)>& setFields);

    // ---- overrides
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    // Own twin: the framework's print; linked: "PRTB" with the rows as they stand.
    void Print() override;
    // The fixed-column set-up (TGLBookForm::ShowFixSetup).
    void Setup() override;

    // The snapshot has the record's ItemType and DetailType and the list is open.
    bool KeepsResult() const;

    // The record's TableCaption as the title; an empty one leaves the own
    // twin's title as it is.
    void ShowTableCaption(const platform::ClientDataSet& where);

    // The grid's columns by field name and its bands by number, as the
    // book made them in m_grid (nullptr for others).
    platform::ui::GridColumn* Column(const QString& fieldName) const;
    platform::ui::GridBand* Band(int index) const;

protected:
    // The book's grid, on grdData: its BuildGrid adds the bands and columns.
    bookbase::BookGrid m_grid;

    // ---- what each book names
    // btnShow's click, and a double click while btnShow is enabled (nothing
    // in the base); an error goes to the error dialog.
    virtual void DrillDown() {}
    void GridDoubleClick() override;
    // The record's fields a query writes besides OnlyIsNode, CurrName and
    // ItemTypeDesc (the record is in edit state).
    virtual void StampConditions(platform::ClientDataSet& where);
    // btnShow after a query and in SetModuleParams: rows and CanDrill(DrillRight).
    virtual void UpdateDrillButton();
    // SetModuleParams' hooks (see the header comment).
    virtual void BeginModuleParams() {}
    virtual void ConditionsLoaded() {}
    virtual void ResetColumns() {}
    virtual void EndModuleParams();

    // The right of an object type (QXDllExport::CheckRight; 0 without a shell).
    static int RightOf(int objType);
    // The linked twin's right from the record's RefDataType.
    void ReadLinkedRight();

private:
    void ResetResult();
    void BindItemOptions();
    void SetNoAutoRefresh(bool on);

    Names m_names;
    Twin m_twin;
    struct ItemOption {
        platform::ui::CheckBox* box;
        QString field;
    };
    QList<ItemOption> m_itemOptions;
};
