#pragma once
// TDocEntryForm: the base of every trade document entry form (sales and
// purchase orders, deliveries, invoices, returns ...). It creates and owns
// its document data module (TDocEntryDM), which it serves as TDocEntryHost,
// shows the concrete form's header editors and line grid, restores and
// saves the grid's column layouts per line display mode, and keeps the
// shell's toolbar in step with the document's state. The shell's command
// interfaces IQXDataActions, IQXRowActions and IQXDocActions hand every
// call to the module's operation of the same place (approval runs the
// form's Audit, so that toolbar and form approve alike).
//
// A concrete form builds its header controls and line grid view, calls
// CreateDataModule, gives the view to SetItemView and selects display mode
// 1 (SelectDisplayMode), which applies the layout of that mode.
//
// Line display modes: the line view's Tag is the number of the current mode
// (ItShow of the module's cdsItShow, kept in the .itd file); each mode has
// its own column layout file <ObjType>_<mode>.its (TEntryFormBase). Changing
// the mode writes the columns of the mode left to its file before the new
// mode's file is read; a mode without a file keeps the current columns and
// gets a file when the form goes.
//
// Closing asks "已经修改凭证，是否保存？" whenever the module reports unsaved
// changes (IsModified with the blank rows padded again), line edits
// included: Cancel keeps the form, Yes closes only after a successful save,
// No closes without saving. A failure keeps the form open and is shown as
// a warning.

#include "documents/entry/DocEntryDM.h"
#include "documents/entry/EntryFormBase.h"

#include <QPointer>
#include <QString>
#include <functional>

class TDocEntryForm : public TModuleEntryForm<TDocEntryForm, TDocEntryDM>, public TDocEntryHost {
    Q_OBJECT
public:
    explicit TDocEntryForm(QWidget* parent = nullptr);
    ~TDocEntryForm() override;

    // ---- framework operations, in slot order
    // "C" drops the pending changes and starts a new document, "E" opens
    // the finder, "O" the document whose DocEntry is the value; other texts
    // (and a form without module) do nothing.
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    // The line dataset becomes the main dataset when there is none; the
    // cell painter is installed (not under the grid row indicator).
    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override { TEntryFormBase::ShowModule(canShow); }
    // Approval: AuditDocument inside the wait state (header open).
    void Audit() override;
    // The edit check, then SaveDocument; failures reach the shell.
    void Save() override;
    // Offers to save a changed document first (No, Cancel or a failed save
    // print nothing), then hands the document to the printing module.
    void Print() override;
    // Drops every pending change and shows the stored document again (a
    // new document: an empty one).
    void Cancel() override;
    void UpdateShellActions() override;
    void ShowVoucher() override;
    void Accessories() override { ShowDocumentAccessories(); }
    void CloseQuery(bool& canClose) override;

    // The attachments of the document; their number (0 without one).
    int ShowDocumentAccessories();
    // Sets the line view's Tag to the mode and applies its layout.
    void SelectDisplayMode(int mode);
    int DisplayMode() const;
    // Applies the current mode's layout file (see TEntryFormBase).
    void BuildItemColumns() { ApplyItemLayout(); }
    // Writes the line layout (the current mode's file when empty).
    void SaveItemLayout(const QString& path = QString()) { SaveColumnLayout(path); }

    // ---- virtual operations of trade document forms, in slot order
    virtual void SetGridEditable() { SetGridEditing(true); }
    virtual void SetGridReadOnly() { SetGridEditing(false); }
    virtual bool CanSave() { return true; }
    virtual void AddPartPropColumns() { AddItemPropertyColumns(); }
    void HideCostAndPriceColumns() override { HideLimitedColumns(); }
    virtual void FocusFirstEmptyItemCell() { FocusEmptyItemCode(); }

    // ---- TDocEntryHost
    QWidget* HostWidget() override { return this; }
    int HostHandle() const override { return Handle(); }
    QString HostTitle() const override { return GetTitle(); }
    void SetHostTitle(const QString& title) override { SetTitle(title); }
    void SetHostSubTitle(const QString& subTitle) override { SetSubTitle(subTitle); }
    int HostAccessLevel() const override { return AccessLevel(); }
    void RefreshShellActions() override { UpdateShellActions(); }
    void SetHostEditMode(int mode) override { SetEditMode(mode); }
    void SetLineGridReadOnly(bool readOnly) override;
    void FocusFirstInput() override;
    bool MaySave() override { return CanSave(); }
    platform::ui::GridView* LineView() const override { return ItemView(); }
    void DetachLineGrid(bool detach) override;
    bool ApplyingParams() const override { return SettingParams(); }
    void SetMayShow(bool mayShow) override { SetShowAsForm(mayShow); }
    QString DefaultLayoutPath() const override { return ColumnLayoutPath(); }
    void SaveLineLayout(const QString& path) override { SaveColumnLayout(path); }
    // A new line display mode was added; the base form does nothing.
    void DisplayModeAdded(int mode) override { (void)mode; }
    platform::ui::GridView* SummaryView() const override { return SumView(); }
    QString SummaryLayoutPath() const override { return SummaryFilePath(); }

protected:
    bool ModuleLoading() const override;
    // The header, the real lines, the expense lines and the summary to the
    // printing module PRTD, then the closing empty parameter.
    void HandPacketsToPrinting();
    void AfterLayoutApplied() override { HideCostAndPriceColumns(); }
    // The item property columns, then the look-up buttons of the unit, pack
    // unit and property columns.
    void ItemViewAttached() override
    {
        AddPartPropColumns();
        if (HasModule() && ItemView())
            DataModule()->BindLookupColumns(*ItemView());
    }

private:
    bool HeaderOpen() const;
    // Every registered dataset drops its pending changes (controls off).
    void DiscardChanges();

    // The control that had the focus when the form was made.
    QPointer<QWidget> m_createdFocus;
    platform::ClientDataSet* m_detachedLines = nullptr;
};
