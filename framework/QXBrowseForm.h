#pragma once
// TChildBrowseForm: the list form of every module. A grid over a client
// dataset whose provider lives on the server; the form never sends SQL of
// its own. It builds a command text from the user's condition, the
// module's fixed condition, a row limit and the sort orders, and the
// provider wraps that text around its own SQL.
//
// - LoadData builds the text (BuildCommandText) and opens the list;
//   RefreshData reopens it with the same text and keeps the current row;
//   ShowModule reloads an open list when CGridDataAutoRefresh is on, unless
//   the module cleared AutoRefresh (that skips one reload).
// - The form answers IQXListActions through its IQXChildForm, so the main
//   window's find, sort and navigation commands reach it.
// - The form's resizing fits the grid to whole rows by sizing the two
//   splitter labels "lbTopSplitter" and "lbSplitter" above and below it.
// - SortBy and Find open the sort and filter dialogs (TSetOrderBYForm,
//   TSetWhereForm) and reload on OK.
// - Column layouts go through the shell's grid-layout store under the key
//   GetLayoutKey of the view and the main dataset's provider: LoadData
//   restores them when the list opens, the destructor saves them (with the
//   key of the last restore or save: a destructor reaches no override).
//   Restoring then captions the item columns after the account set, hides
//   the custom item columns beyond the set's counts and the cost and price
//   columns the user has no right to see (a client rule: the server sends
//   the values). Layout errors are swallowed: the grid stays as designed.
// - Print opens the printing module "PRTB" and hands it a copy of the rows
//   as shown (no change log: the list keeps its own, so unsaved edits can
//   still be saved), the condition rows and the key field names.
// - ExportTo writes the grid to .xlsx, HTML, XML or text (GridExport).
// - Every shell wait is paired with an end without reset; without a shell
//   (tests, a form made before the plug-in is loaded) no wait is shown.

#include "client/IQXActions.h"
#include "framework/QXCustomChildForm.h"

#include <QPointer>
#include <QHash>
#include <functional>
#include <memory>

class QFileDialog;
class QLabel;
class TFindDialogForm;
class TSetOrderBYForm;
class TSetWhereForm;

namespace platform::ui {
class GridStyle;
}

class TChildBrowseForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    explicit TChildBrowseForm(QWidget* parent = nullptr);
    ~TChildBrowseForm() override;

    // The inputs of a list's command text.
    struct CommandParts {
        QString whereText;
        QString fixedWhereText;
        QString orderText;
        QString fixedOrderText;
        int topCount = 0;
        int accessLevel = 1;
        bool useInList = false;
        QString inListKeyField;   // "DocEntry" when empty
    };
    // The command text a load sends: the condition (through an IN-list over
    // the provider's rows with useInList), "TOP n" when topCount > 0, then
    // the fixed order followed by the user's order. Access level 0 gives
    // "WHERE -1=1" and the order part.
    static QString BuildCommandText(const CommandParts& parts);
    CommandParts CurrentCommandParts() const;

    // "WHERE (cond) [AND (-1=1)] [AND (fixed)]" for printing a list's condition.
    void GetWhereText(QString& text) const;

    // ---- virtual operations, in slot order
    // Hides the cost and price columns of a user whose CostShowLimit or
    // PriceShowLimit is 1 ("禁止显示存货成本列"/"…价格列"), as the entry forms
    // do (HideCostAndPriceColumns).
    virtual void ApplyColumnLayout();
    // Hook at the end of LoadData.
    virtual void DataLoaded();
    // Loads dataSet instead of the form's main dataset; the form's provider
    // name becomes the dataset's.
    virtual void SetDetailDataSet(platform::ClientDataSet* dataSet);
    // "查询到 n 行<title>。" or "未查询到满足条件的<title>。" on the shell's status line.
    virtual void ShowRowCount();
    // Hook right after the dataset opened.
    virtual void AfterLoadData();
    virtual void RefreshData();
    // Nothing while the form closes. A failed open leaves the list closed,
    // shows "查询<title>发生错误！" and passes the error on.
    virtual void LoadData(bool reload);
    // The view's layout layoutNo from the shell's store (ShowNo the
    // catalogue's view number, "0" when empty), then the item captions, the
    // item custom columns and ApplyColumnLayout; relayout and re-fit.
    // Never raises.
    virtual void RestoreLayout(const QString& layoutNo, bool restoreColumns, bool restoreSizes);
    // Stores the view's layout (only when it has columns) for providerName,
    // else the main dataset's provider; new columns are added when the view
    // shows the main dataset; toSystem also brings the layout in line with
    // the catalogue. Never raises.
    virtual void SaveLayout(const QString& layoutNo, const QString& providerName = QString(), bool toSystem = false);
    // ---- IQXListActions
    // The sort dialog over the grid's columns; OK takes its OrderText and
    // reloads. Only with a grid view.
    virtual void SortBy();
    // The module's own find dialog (FindDialogClass) when it has one, else
    // the filter dialog (only with a grid view); OK takes its WhereText and
    // reloads. Nothing without a dataset.
    virtual void Find();
    virtual void First();
    virtual void Next();
    virtual void Prior();
    virtual void Last();
    virtual void Setup();
    // The save dialog "导出文件" (Excel .xlsx, HTML, XML, text), then
    // ExportGridTo. Errors go to the caller; the wait ends in every case.
    virtual void ExportTo();
    virtual void ForecastStock();

    void ShowModule(bool& canShow) override;
    // After the base's attachments action (not while closing): disables
    // "sbDemandList", "sbPartQuery" and "sbLastPrice" for finance object
    // types (2000-2999, 22000-22999) or an open list without PartID,
    // "sbTarget" without TargetEntry, "sbBase" without BaseEntry; enables
    // "sbKJDoc" only on a row whose JrnlID is greater than 0.
    void UpdateShellActions() override;
    // Opens the printing module "PRTB" (parent this form, kind "O", the
    // title, the object type); when it opened, hands it "DATA" (the main
    // dataset's rows without change log), "WHERE" (the same of an open
    // WhereDataSet) and last "KeyFieldName" (the view's key fields), which
    // makes it build its preview. Errors go to the caller.
    void Print() override;
    // The printing module's form is the preview: the same as Print.
    void PrintPreview() override;
    // Opens the voucher module (object type 2101) on the current row's
    // JrnlID when it is greater than 0.
    void ShowVoucher() override;
    void SetGridView(platform::ui::GridView* view) override;
    void EndGridUpdate(bool reset = false) override;
    void GridColumnsChanged() override;
    void GridColumnsResized() override;

    // DetailDataSet when set, else the main dataset.
    platform::ClientDataSet* GetDataSet() const;

    // ---- fields
    bool UseInList = false;
    QString InListKeyField;
    bool SaveLayouts = true;
    bool AutoRefresh = true;
    bool SilentLoad = false;
    QString LayoutNo;
    QString ShowNo;
    int TopCount = 0;
    QString OrderText;
    QString FixedOrderText;
    QString WhereText;
    QString FixedWhereText;
    QString ListProviderName;
    platform::ClientDataSet* WhereDataSet = nullptr;
    // Makes the module's own find dialog (owned by parent), used by Find in
    // place of the filter dialog; empty: none.
    std::function<TFindDialogForm*(QWidget* parent)> FindDialogClass;

    bool Loading() const { return m_loading; }
    // Made on first use, kept (with their rows) as long as the form.
    TSetOrderBYForm* SortDialog() const { return m_sortDialog; }
    TSetWhereForm* FilterDialog() const { return m_filterDialog; }
    TFindDialogForm* FindDialog() const { return m_findDialog; }
    QLabel* TopSplitter() const { return m_topSplitter; }
    QLabel* BottomSplitter() const { return m_bottomSplitter; }
    // A form with several grids (one per page) makes the labels around the
    // grid in front the ones FitGridToRows sizes.
    void SetSplitters(QLabel* top, QLabel* bottom);

    // Sizes the splitter labels so the grid shows whole rows; nothing
    // without both labels and a grid.
    void FitGridToRows();

    // ---- column rules (static, for the restore and for tests)
    // A column stays as it is only while its right is 1; the columns of a
    // right are hidden only when the view has its trigger column
    // (GrosProfit for the cost columns, Price for the price columns).
    static void HideCostAndPriceColumns(platform::ui::GridView* view, int costShowLimit, int priceShowLimit);
    struct ItemColumnCounts {
        int propCount = 0;     // DefProp0..9 below it stay
        int factorCount = 0;   // Factor0..9 below it stay
        int fixcolCount = 0;   // PartProp1..20 up to it stay
    };
    // The columns bound to DefProp0-9, Factor0-9 and (with hasPartProp1)
    // PartProp1-20 take their captions from the packet's row and stay
    // visible only within the counts; nothing is ever shown.
    static void ApplyItemColumns(platform::ui::GridView* view, platform::ClientDataSet& captions,
                                 const ItemColumnCounts& counts, bool hasPartProp1);
    // PartCode, and ItDesc (else PartDesc), take the account set's captions.
    static void ApplyItemCaptions(platform::ui::GridView* view);

    // ---- export
    struct ExportChoice {
        QString fileName;
        int filterIndex = 1;   // 1 Excel, 2 HTML, 3 XML, 4 text
    };
    // Runs the save dialog; false when cancelled. Tests replace it.
    static std::function<bool(QFileDialog& dialog, ExportChoice& choice)> RunExportDialog;
    // The save dialog "导出文件" (Excel .xlsx, HTML, XML, text) over parent,
    // through RunExportDialog; false when cancelled. Also for other grids
    // (the bill lines).
    static bool ChooseExportFile(QWidget* parent, ExportChoice& choice);
    // Exports a view by the filter index of a choice (the ending rule of
    // ExportGridTo); returns the file written.
    static QString ExportGridFile(const platform::ui::GridView& view, const QString& fileName, int filterIndex,
                                  const QString& title);
    // Exports the grid: a chosen ending (.xls, .xlsx, .html, .xml, .txt in
    // any case) is dropped and the filter's extension added. Returns the
    // file written. Nothing without a grid view (empty result).
    QString ExportGridTo(const QString& fileName, int filterIndex);

    // A data packet of the dataset's rows as they stand, without change
    // log (binary encoding, as a Variant's bytes).
    static platform::Variant PacketWithoutChangeLog(const platform::ClientDataSet& dataSet);

protected:
    // Opens "PRTB" (mode "O", the object type as value, the caption) and,
    // for a handle above 0, hands it the rows ("DATA"), the conditions
    // ("WHERE", when open) and the key field name; returns the handle (0
    // without a shell). rowsPacket, when given, is rows' packet as
    // PacketWithoutChangeLog gave it beforehand (rows unchanged since).
    int HandToPrintModule(const QString& caption, int objType, const platform::ClientDataSet* rows,
                          const platform::ClientDataSet* where, const QString& keyField,
                          const platform::Variant* rowsPacket = nullptr);
    // For loads of descendants that open the list themselves.
    void SetLoadingState(bool on) { m_loading = on; }
    bool QueryFormInterface(const QUuid& iid, void** object) override;
    void InitForm() override;
    // After the base's handling: ShowNo becomes "0" when empty; in design
    // mode Ctrl+Shift+Alt+O opens the data-object catalogue editor.
    void DoKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class ListActionsImpl;

    void FindSplitters();
    void UpdateNoDataHint(platform::ClientDataSet* dataSet);
    void SelectFocusedRow();

    // The layout key of each provider, as the last restore or save made it.
    QHash<QString, QString> m_layoutKeys;
    bool m_destroying = false;
    std::unique_ptr<ListActionsImpl> m_listIntf;
    platform::ui::GridStyle* m_browseStyle = nullptr;
    platform::ClientDataSet* m_detailDataSet = nullptr;
    TSetOrderBYForm* m_sortDialog = nullptr;   // children of the form
    TSetWhereForm* m_filterDialog = nullptr;
    TFindDialogForm* m_findDialog = nullptr;
    QPointer<QLabel> m_topSplitter;
    QPointer<QLabel> m_bottomSplitter;
    bool m_loading = false;
};
