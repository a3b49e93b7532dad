#pragma once
// TBillEntryForm: the base of every bill entry form, the module form that
// shows the one bill of its data module (TBillEntryDM) with a header area
// and a line grid. It turns the module parameters into a new, found or
// opened bill, answers the child-form interface (save, approve, print,
// refresh, shell actions, voucher, attachments, may-close), lays out the
// line grid from the user's column layout file (.its) and the item
// settings, and hands every call of the command interfaces IQXDataActions,
// IQXRowActions and IQXDocActions to its data module (approval through
// IQXDocActions runs the form's own AuditBill: checks, approval, warning).
//
// A derived form builds its header controls and line grid view, gives the
// view to SetItemView and calls CreateDataModule in its own construction.
//
// Column layout file: <GetInstallPath>/env/format/<LANGUAGE>/<ObjType>_<view
// Tag>.its, written by TLayoutIniFile (UTF-8): one section "<view>:
// <view class>" (GroupByBox, NewItemRow) and one per column "<view>/<n>:
// <column class>" with Tag, Index, Visible, Caption, SortOrder, SortIndex,
// GroupIndex, Width, FieldName in that order. A LANGUAGE that is no plain
// folder name (letters, digits, "_", at most 16) reads and writes no file.

#include "framework/QXCustomChildForm.h"

#include <QString>
#include <functional>
#include <memory>

class TBillEntryDM;
class TLayoutIniFile;

class TBillEntryForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    explicit TBillEntryForm(QWidget* parent = nullptr);
    ~TBillEntryForm() override;

    TBillEntryDM* DataModule() const { return m_dataModule; }
    bool OwnsDataModule() const { return m_ownsDataModule; }
    // Makes the data module once (owned by the form, freed with it).
    void CreateDataModule(const std::function<TBillEntryDM*(TBillEntryForm* owner)>& make);

    // The line grid view (the form's grid view).
    platform::ui::GridView* ItemView() const { return GridView(); }
    // Attaches the view and creates its item-property columns (once).
    void SetItemView(platform::ui::GridView* view);
    // The grid view of the line summary (cdsSum); optional.
    platform::ui::GridView* SumView() const { return m_sumView; }
    void SetSumView(platform::ui::GridView* view) { m_sumView = view; }
    // The summary file (.itx) beside the column layout file.
    QString SummaryFilePath() const;
    // The control focused after a new bill (the derived form's first input).
    void SetFirstControl(QWidget* control) { m_firstControl = control; }
    void FocusFirstControl();
    // Focuses the line grid's column of a field, when the view has one.
    void FocusColumn(const QString& fieldName);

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
    virtual void CreatePropertyColumns();
    virtual void HideCostPriceColumns();
    virtual void FocusPartCodeColumn();
    virtual void Notify(const QString& name, const platform::Variant& value);
    virtual void SetGridEditable();
    virtual void SetGridReadOnly();
    virtual void BuildItemColumns();

    // The column layout file of the current object type and view; empty
    // when there is no view or the language names no plain folder.
    QString ColumnLayoutPath() const;
    static QString ColumnLayoutPath(const QString& folder, const QString& language, int objType, int viewTag);
    // The line grid's cell looks: the focused row in bold, selected cells
    // without the highlight; then the handler that was there before.
    platform::ui::GridStyle* PaintItemCell(int row, const platform::ui::GridColumn* column);

    // Writes the layout of the line grid (the default path when empty).
    void SaveColumnLayout(const QString& path = QString());
    const QString& LayoutFile() const { return m_layoutFile; }

protected:
    bool QueryFormInterface(const QUuid& iid, void** object) override;

private:
    class DataActions;
    class DocActions;

    // Runs the form's save or approval: checks, the operation, the message.
    void SaveOrAudit(bool audit);
    // Asks to save a changed bill; true when the caller may go on (saved
    // or not changed), false after No, Cancel or a failed save.
    enum class SaveAnswer { Unchanged, Saved, No, Stay };
    SaveAnswer AskToSave();

    TBillEntryDM* m_dataModule = nullptr;
    bool m_ownsDataModule = false;
    bool m_columnsBuilt = false;
    QWidget* m_firstControl = nullptr;
    platform::ui::GridView* m_sumView = nullptr;
    std::function<platform::ui::GridStyle*(int, const platform::ui::GridColumn*)> m_previousCellPainter;
    bool m_painterInstalled = false;
    platform::ui::GridStyle* m_focusedRowStyle = nullptr;
    QString m_layoutFile;
    std::unique_ptr<DataActions> m_dataActions;
    std::unique_ptr<DocActions> m_docActions;
};
