#pragma once
// TEntryFormBase: what the bill entry form (TBillEntryForm) and the trade
// document entry form (TDocEntryForm) share. Both show the one document of
// their data module with a header area and a line grid; this base keeps the
// line grid view and its column layout file (.its), the item property
// columns, the cost and price limits, the line cell painter, the shell
// actions of entry forms, the save question, the voucher and attachments of
// the header, the hand-over to the printing module and the objects through
// which the shell's command interfaces (IQXDataActions, IQXRowActions,
// IQXDocActions) reach the module.
//
// A derived form names its module through the protected virtual accessors
// and declares its own operations (in the order its module family keeps),
// each calling the shared body here.
//
// Column layout file: <GetInstallPath>/env/format/<LANGUAGE>/<ObjType>_<view
// Tag>.its, written by TLayoutIniFile (UTF-8): one section "<view>:
// <view class>" (GroupByBox, NewItemRow) and one per column "<view>/<n>:
// <column class>" with Tag, Index, Visible, Caption, SortOrder, SortIndex,
// GroupIndex, Width, FieldName in that order; the reader takes the values
// by position. A LANGUAGE that is no plain folder name (letters, digits,
// "_", at most 16) reads and writes no file.

#include "framework/QXCustomChildForm.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class IQXDocActions;
class IQXRowActions;

namespace platform::ui {
class GridColumn;
class GridStyle;
} // namespace platform::ui

class TEntryFormBase : public TQXCustomChildForm {
    Q_OBJECT
public:
    explicit TEntryFormBase(QWidget* parent = nullptr);
    ~TEntryFormBase() override;

    // The line grid view (the form's grid view).
    platform::ui::GridView* ItemView() const { return GridView(); }
    // Attaches the view; then ItemViewAttached (the item-property columns).
    void SetItemView(platform::ui::GridView* view);
    // The grid view of the line summary (cdsSum); optional.
    platform::ui::GridView* SumView() const { return m_sumView; }
    void SetSumView(platform::ui::GridView* view) { m_sumView = view; }
    // The control focused after a new document (the derived form's first input).
    void SetFirstControl(QWidget* control) { m_firstControl = control; }
    QWidget* FirstControl() const { return m_firstControl; }
    void FocusFirstControl();
    // Focuses the line grid's column of a field, when the view has one.
    void FocusColumn(const QString& fieldName);

    // The column layout file of the current object type and view; empty
    // when there is no view or module, or the language names no plain folder.
    QString ColumnLayoutPath() const;
    static QString ColumnLayoutPath(const QString& folder, const QString& language, int objType, int viewTag);
    // The summary file (.itx) beside the column layout file.
    QString SummaryFilePath() const;
    // Writes the layout of the line grid (the default path when empty);
    // missing folders are made one level after another ("创建目录…失败").
    void SaveColumnLayout(const QString& path = QString());
    // The path of the layout applied last.
    const QString& LayoutFile() const { return m_layoutFile; }

    // The line grid's cell looks: the focused row in bold, selected cells
    // without the highlight and, when read-only cells are shaded, columns
    // that take no input on the button face colour (others on the window
    // colour); a style of the handler that was there before wins.
    platform::ui::GridStyle* PaintItemCell(int row, const platform::ui::GridColumn* column);

protected:
    // ---- the module, as the derived form names it
    virtual bool HasModule() const = 0;
    virtual int ModuleObjType() const = 0;
    // A document is being loaded: the layout is applied without a grid update.
    virtual bool ModuleLoading() const = 0;
    virtual const platform::ClientDataSet* ModuleLines() const = 0;
    // The module's command interfaces; the shell's calls go there.
    virtual IQXRowActions& ModuleRowActions() = 0;
    virtual IQXDocActions& ModuleDocActions() = 0;
    // Runs after a layout file was applied (the cost and price limits).
    virtual void AfterLayoutApplied() = 0;
    // Runs when SetItemView attached the line view (the property columns).
    virtual void ItemViewAttached() = 0;

    // ---- shared bodies
    // Adds the read-only item property columns PartProp1.. of the account
    // set's PartFixcolCount (captions from PartCustom), once, when the view
    // has a PartCode column.
    void AddItemPropertyColumns();
    // Hides the cost columns under CostShowLimit 1 (with a GrosProfit
    // column) and the price columns under PriceShowLimit 1 (with a Price
    // column); columns a view lacks are skipped.
    void HideLimitedColumns();
    // In the current line: an empty item code with a line number set gives
    // the item code column the focus.
    void FocusEmptyItemCode();
    void SetGridEditing(bool on);
    // Applies the layout file of the current view when there is one (first
    // saving the columns to the file applied before when that was another
    // one), then, file or not, the item captions, the property and factor
    // columns the account set uses and AfterLayoutApplied.
    void ApplyItemLayout();
    // Installs the cell painter once (not under the grid row indicator).
    void InstallCellPainter(bool shadeReadOnly);
    // Restores the painter's predecessor and writes the layout; derived
    // destructors call it while their module is still there.
    void ReleaseLineGrid();

    // The shell actions of entry forms from the module's facts.
    struct ActionFacts {
        int level = 0;
        int state = 0;
        const platform::ClientDataSet* header = nullptr;
        const platform::ClientDataSet* lines = nullptr;
        const platform::ClientDataSet* navigation = nullptr;
        int lineCount = 0;
        // False: the stock enquiry, forecast and last price actions go off.
        bool itemCommands = true;
    };
    void UpdateEntryActions(const ActionFacts& facts);

    // The voucher (2101) of the header's JrnlID, opened by module code.
    void OpenHeaderVoucher(const platform::ClientDataSet& header);
    // The attachments of the header's ObjType and DocEntry (both above 0);
    // returns their number, 0 when there is no such document.
    int ShowHeaderAttachments(const platform::ClientDataSet& header);
    // "已经修改凭证，是否保存？": Yes runs save (true when it succeeded).
    enum class SaveAnswer { Saved, No, Stay };
    SaveAnswer AskSave(const std::function<bool()>& save);

    // The module parameters of an entry form: "C" a new document, "E" the
    // finder, "O" the document whose DocEntry is the value (-1 when it is
    // empty); any other kind does nothing.
    struct ModuleParamSteps {
        std::function<void()> create;
        std::function<void()> find;
        std::function<void(int docEntry)> open;
    };
    static void RunModuleParams(const QString& kind, const platform::Variant& value, const ModuleParamSteps& steps);

    // Cancels a pending edit and the change log of every open dataset.
    static void DropPendingChanges(const QList<platform::ClientDataSet*>& dataSets);

    // Opens the printing module "PRTD" (mode "O", the object type) and
    // hands it each open packet (kind "D", XML), then the empty "R".
    void HandToPrinting(const QList<std::pair<QString, const platform::ClientDataSet*>>& packets);

    bool QueryFormInterface(const QUuid& iid, void** object) override;

private:
    class RowForward;
    class DocForward;

    bool m_columnsBuilt = false;
    QWidget* m_firstControl = nullptr;
    platform::ui::GridView* m_sumView = nullptr;
    std::function<platform::ui::GridStyle*(int, const platform::ui::GridColumn*)> m_previousCellPainter;
    bool m_painterInstalled = false;
    bool m_shadeReadOnly = false;
    platform::ui::GridStyle* m_focusedRowStyle = nullptr;
    platform::ui::GridStyle* m_readCellStyle = nullptr;
    platform::ui::GridStyle* m_readFocusedStyle = nullptr;
    platform::ui::GridStyle* m_writeCellStyle = nullptr;
    platform::ui::GridStyle* m_writeFocusedStyle = nullptr;
    QString m_layoutFile;
    std::unique_ptr<RowForward> m_rowForward;
    std::unique_ptr<DocForward> m_docForward;
};

// The data module side of an entry form of one module family (Form the
// form base of the family, Module its data module base): the module is
// made once and owned by the form, the form takes the module's object type
// when it has none, and the base's module accessors answer from it (the
// object type, the line dataset cdsItem and the module's command
// interfaces). The family's form still names ModuleLoading.
template <class Form, class Module>
class TModuleEntryForm : public TEntryFormBase {
public:
    using TEntryFormBase::TEntryFormBase;

    Module* DataModule() const { return m_dataModule; }
    bool OwnsDataModule() const { return m_ownsDataModule; }
    // Makes the data module once (owned by the form, freed with it).
    void CreateDataModule(const std::function<Module*(Form* owner)>& make)
    {
        if (m_dataModule)
            return;
        m_dataModule = make(static_cast<Form*>(this));
        m_ownsDataModule = true;
        if (ObjType() == 0)
            SetObjType(m_dataModule->GetObjType());
    }
    template <class Derived>
    Derived* CreateDataModule()
    {
        CreateDataModule([](Form* owner) { return new Derived(owner); });
        return static_cast<Derived*>(m_dataModule);
    }

protected:
    bool HasModule() const override { return m_dataModule != nullptr; }
    int ModuleObjType() const override { return m_dataModule ? m_dataModule->GetObjType() : 0; }
    const platform::ClientDataSet* ModuleLines() const override
    {
        return m_dataModule ? &m_dataModule->cdsItem : nullptr;
    }
    IQXRowActions& ModuleRowActions() override { return m_dataModule->RowActions(); }
    IQXDocActions& ModuleDocActions() override { return m_dataModule->DocActions(); }
    // The child form's preparation, then the line dataset becomes the main
    // dataset when there is none and the cell painter goes in (shading the
    // read-only cells or not: the family's choice).
    void PrepareModuleLines(bool& canShow, bool shadeReadOnly)
    {
        TEntryFormBase::PrepareModule(canShow);
        if (!GetMainDataSet() && m_dataModule)
            SetMainDataSet(&m_dataModule->cdsItem);
        InstallCellPainter(shadeReadOnly);
    }
    // The shell actions from the module's level, header, lines, line count
    // and navigation list, with the state the family counts in.
    void UpdateModuleActions(int state, bool itemCommands = true)
    {
        ActionFacts facts;
        facts.level = m_dataModule->AccessLevel();
        facts.state = state;
        facts.header = &m_dataModule->cdsEntry;
        facts.lines = &m_dataModule->cdsItem;
        facts.navigation = &m_dataModule->cdsNavigation;
        facts.lineCount = m_dataModule->LineCount();
        facts.itemCommands = itemCommands;
        UpdateEntryActions(facts);
    }
    // Frees the module when the form owns it; derived destructors call it
    // after ReleaseLineGrid.
    void DeleteDataModule()
    {
        if (m_ownsDataModule)
            delete m_dataModule;
        m_dataModule = nullptr;
    }

    Module* m_dataModule = nullptr;
    bool m_ownsDataModule = false;
};
