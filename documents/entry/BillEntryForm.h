#pragma once
// TBillEntryForm: the base of every bill entry form, the module form that
// shows the one bill of its data module (TBillEntryDM) with a header area
// and a line grid. It turns the module parameters into a new, found or
// opened bill, answers the child-form interface (save, approve, print,
// refresh, shell actions, voucher, attachments, may-close) and hands every
// call of the command interfaces IQXDataActions, IQXRowActions and
// IQXDocActions to its data module (approval through IQXDocActions runs the
// form's own AuditBill: checks, approval, warning). The line grid, its
// column layout file and what else entry forms share are TEntryFormBase's.
//
// A derived form builds its header controls and line grid view, gives the
// view to SetItemView and calls CreateDataModule in its own construction
// (the module is the form's, freed with it).

#include "documents/entry/BillEntryDM.h"
#include "documents/entry/EntryFormBase.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QHBoxLayout;
class QLabel;
class QTabWidget;
class QVBoxLayout;
class TQXSpeedButton;
namespace platform::ui {
class Grid;
class GridColumn;
class DateEdit;
class GridView;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TBillEntryForm : public TModuleEntryForm<TBillEntryForm, TBillEntryDM> {
    Q_OBJECT
public:
    explicit TBillEntryForm(QWidget* parent = nullptr);
    ~TBillEntryForm() override;

    // ---- child-form operations
    // "C" new bill, "E" find, "O" open the bill of the value's DocEntry.
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    // The line dataset becomes the main dataset when there is none.
    void PrepareModule(bool& canShow) override;
    void Audit() override { AuditBill(); }
    void Save() override;
    void Print() override { PrintBill(); }
    void Cancel() override { DiscardChanges(); }
    void UpdateShellActions() override;
    void ShowVoucher() override;
    void Accessories() override { ShowAttachments(); }
    void CloseQuery(bool& canClose) override { CanCloseQuery(canClose); }

    void AuditBill();
    void PrintBill();
    void DiscardChanges();
    void ShowAttachments();
    void CanCloseQuery(bool& canClose);

    // ---- virtual operations of bill forms, in slot order
    virtual bool ValidateInput() { return true; }
    virtual void CreatePropertyColumns() { AddItemPropertyColumns(); }
    virtual void HideCostPriceColumns() { HideLimitedColumns(); }
    virtual void FocusPartCodeColumn() { FocusEmptyItemCode(); }
    virtual void Notify(const QString& name, const platform::Variant& value);
    virtual void SetGridEditable() { SetGridEditing(true); }
    virtual void SetGridReadOnly() { SetGridEditing(false); }
    virtual void BuildItemColumns() { ApplyItemLayout(); }

    // ---- what the bill forms' layouts share
    // A list of the shell's list data by name; null when the shell has none.
    static platform::ClientDataSet* ShellList(const QString& name);
    // A lookup editor over a list: its key, the column shown and taken.
    static void BindList(platform::ui::LookupComboBox* edit, platform::ClientDataSet* list, const char* key,
                         const char* shown);

protected:
    // ---- the form's frame
    // The form's column of toolbar, header and tabs.
    QVBoxLayout* MainLayout();
    // The toolbar row (plToolbar) at the top of the column; buttons are
    // added with ToolButton (26 pixels high, the width given).
    QHBoxLayout* BuildToolbar(QVBoxLayout* layout);
    TQXSpeedButton* ToolButton(QHBoxLayout* row, const char* name, const QString& caption, int width = 84);
    QWidget* plToolbar = nullptr;

    // ---- the header's editors
    static constexpr int EditorHeight = 22;
    // A caption of a header row, right-aligned beside its editor.
    static QLabel* HeaderLabel(QWidget* panel, const QString& text, const char* name);
    // A lookup editor (no list header) and a text editor, EditorHeight
    // high, bound to the header field of cdsEntry (the lookup: unbound
    // for a null field).
    platform::ui::LookupComboBox* HeaderLookup(QWidget* panel, const char* name, const char* field);
    platform::ui::TextEdit* HeaderText(QWidget* panel, const char* name, const char* field);
    // The date editor "edDocDate" of DocDate: the date entered goes through
    // the module's SetDocDate (which renumbers a new bill), a refusal is
    // raised with its text.
    platform::ui::DateEdit* HeaderDateEdit(QWidget* panel);

    // ---- the line cells
    // A handler of the data module for a typed value.
    using CellHandler = std::function<void(platform::Variant&, QString&, bool&)>;
    // Runs a handler with a typed text (empty: null): a refusal raises its
    // text, so the cell keeps the text and shows it.
    static void RunCellHandler(const CellHandler& handler, const QString& text);
    // The typed values of an item line's fields: each named field to its
    // handler; a typed unit name is not taken (the unit is chosen by its
    // button); DefProp0..9 to the module's property check, Factor0..9 to
    // its factor handling.
    void HookItemLineCells(platform::ClientDataSet& lines, const std::vector<std::pair<const char*, CellHandler>>& typed);
    // Drops the line fields' handlers (the form's; the module may outlive
    // the widgets by a moment while the form goes).
    static void ReleaseLineCells(platform::ClientDataSet& lines);
    // The numbering editors: the category hidden for a hand-written number,
    // the number editable only for a hand-written number of a new bill.
    void UpdateNumberEditors(QLabel* categoryLabel, platform::ui::LookupComboBox* category,
                             platform::ui::TextEdit* number);
    // The line display mode: the selector shows it, the view's columns
    // follow (mode 1 stands as "默认" for a user who saved none).
    void ApplyLineDisplayMode(platform::ui::LookupComboBox* selector, platform::ui::GridView* view, int mode);
    // The line grid (the form's item view in grid) shows whole rows and
    // the rest of its height goes to filler; the module pads the view to
    // the row count.
    void FitGridRows(platform::ui::Grid* grid, QLabel* filler);
    // The summary view's columns shown, captioned and sized as the line
    // view's.
    void MirrorSumColumns();
    // A column of a line or summary view: named after the view and the
    // field, captioned (an empty caption keeps the field's own) and sized.
    static platform::ui::GridColumn* AddLineColumn(platform::ui::GridView* view, const char* field, const char16_t* caption,
                                                   int width);
    // The column shows a button that runs onClick; a failure is reported
    // over the form.
    void AddLineButton(platform::ui::GridColumn* column, std::function<void()> onClick);
    // The page "汇总" appended to pages: a read-only grid on the module's
    // cdsSum, its columns made by makeColumns, made the form's summary
    // view. Entering the page sets the module's SummaryView, shows the
    // line view's columns (MirrorSumColumns) and summarizes the lines;
    // leaving it clears SummaryView.
    platform::ui::GridView* AddSummaryPage(QTabWidget* pages, const std::function<void(platform::ui::GridView*)>& makeColumns);
    // Display mode 1 in the module's list (named "默认") for a user who
    // saved none.
    void EnsureStandardDisplayMode();

    bool ModuleLoading() const override;
    void AfterLayoutApplied() override { HideCostPriceColumns(); }
    void ItemViewAttached() override { CreatePropertyColumns(); }

private:
    // Runs the form's save or approval: checks, the operation, the message.
    void SaveOrAudit(bool audit);
    // Asks to save a changed bill: Unchanged or Saved let the caller go on;
    // No and Stay (Cancel, a refused check, a failed save) do not.
    enum class BillSave { Unchanged, Saved, No, Stay };
    BillSave AskToSave();
};
