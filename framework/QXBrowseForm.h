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
// - Column layouts (RestoreLayout, SaveLayout, ApplyColumnLayout), Setup,
//   ExportTo, ForecastStock and printing are not built yet: they do
//   nothing and the main window keeps those commands disabled.
// - Every shell wait is paired with an end without reset; without a shell
//   (tests, a form made before the plug-in is loaded) no wait is shown.

#include "client/IQXActions.h"
#include "framework/QXCustomChildForm.h"

#include <QPointer>
#include <functional>
#include <memory>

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
    virtual void RestoreLayout(const QString& layoutNo, bool restoreColumns, bool restoreSizes);
    virtual void SaveLayout(const QString& layoutNo);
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
    virtual void ExportTo();
    virtual void ForecastStock();

    void ShowModule(bool& canShow) override;
    // Keeps the main window's print, set-up, export and demand-list
    // commands disabled: the list has none of them yet.
    void UpdateShellActions() override;
    void SetGridView(platform::ui::GridView* view) override;
    void EndGridUpdate(bool reset = false) override;
    void GridColumnsChanged() override;
    void GridColumnsResized() override;

    IQXListActions* ListActionsIntf();

    // DetailDataSet when set, else the main dataset.
    platform::ClientDataSet* GetDataSet() const;
    platform::ClientDataSet* DetailDataSet() const { return m_detailDataSet; }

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
    platform::ui::GridStyle* BrowseStyle() const { return m_browseStyle; }
    // Made on first use, kept (with their rows) as long as the form.
    TSetOrderBYForm* SortDialog() const { return m_sortDialog; }
    TSetWhereForm* FilterDialog() const { return m_filterDialog; }
    TFindDialogForm* FindDialog() const { return m_findDialog; }
    QLabel* TopSplitter() const { return m_topSplitter; }
    QLabel* BottomSplitter() const { return m_bottomSplitter; }

    // Sizes the splitter labels so the grid shows whole rows; nothing
    // without both labels and a grid.
    void FitGridToRows();

protected:
    bool QueryFormInterface(const QUuid& iid, void** object) override;
    void InitForm() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class ListActionsImpl;

    void FindSplitters();
    void UpdateNoDataHint(platform::ClientDataSet* dataSet);
    void SelectFocusedRow();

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
