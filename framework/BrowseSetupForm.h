#pragma once
// The column set-up dialog of lists ("设置 - 清单"): for the grid of a list,
// the order, caption, width and visibility of each column. Its rows
// (cdsShowData, sorted by Index) start from the grid as shown; "缺省值"
// resets them from the data-object catalogue (ENV_EnvDataObject); in design
// mode (SysValues.DesignModule) "到系统" writes them into the catalogue with
// UpdatesDataObject and the dialog also shows the column names, positions
// and internal columns. Nothing reaches the grid before "确认" and nothing
// the server before "到系统".
//
// The rows get their structure from the column template
// <GetInstallPath>/env/format/<LANGUAGE>/0000.itf, else the same path
// beside the program (a language that is no plain name counts as "CH").
//
// Two senses of InnerTag: a set-up row's InnerTag is true for a user column
// (grid tag 0), the catalogue's for an internal one (grid tag -1).
//
// The books' kind of the dialog (Kind::ListWithoutPinned) leaves out the
// columns the view definition pins to the left edge of the grid (catalogue
// rows with LeftFixTag of the data object and view whose field the list's
// dataset has), so "确认" leaves them where they are; it has no "缺省值"
// and no "到系统".

#include "framework/QXDialogForms.h"

#include <QString>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace platform {
class ClientDataSet;
namespace remote {
class ServerConnection;
}
} // namespace platform

namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

class TBrowseSetupForm : public TFindDialogForm {
    Q_OBJECT
public:
    static constexpr int MaxShownRows = 15;

    // connection: where the catalogue is read and written; the plug-in's
    // shell connection when null.
    explicit TBrowseSetupForm(QWidget* parent = nullptr, platform::remote::ServerConnection* connection = nullptr);
    ~TBrowseSetupForm() override;

    // ---- set by the caller, in this order
    QString DataObject;                        // the provider name of the list
    QString ShowNo = QStringLiteral("0");
    QString LayoutNo = QStringLiteral("0");
    void SetDataSet(platform::ClientDataSet* listDataSet);
    // Loads the template and fills the rows from the view's columns (every
    // column in design mode, else those whose tag is not -1), numbered
    // 0, 1, 2 ... in column order. Throws when the template is missing or
    // unreadable.
    void LoadColumns(platform::ui::GridView* view);

    platform::ClientDataSet* ListDataSet() const { return m_listDataSet; }
    platform::ui::GridView* ListGridView() const { return m_listView; }
    bool DesignMode() const { return m_design; }

    // mrOk after "确认", mrCancel otherwise.
    int ShowModal();
    // "更新配置" (design mode): the browse form stores the layout as the
    // system layout after OK.
    bool UpdateConfig() const;

    // ---- the buttons' actions, for callers and tests
    // "确认": the rows onto the grid; closes with OK.
    virtual void Confirm();
    // The rows onto the list's grid (the month report's set-up: onto its catalogue).
    virtual void ApplyToGrid();
    // "缺省值": the rows from the catalogue.
    void LoadDefaults();
    // "到系统": the rows into the catalogue; sent only when every step
    // before the sending succeeded.
    void SendToSystem();
    void MoveUp();
    void MoveDown();

    // The template file for a language: under installPath when it exists
    // there, else under programFolder.
    static QString TemplatePath(const QString& installPath, const QString& programFolder, const QString& language);
    // A language that is no plain name (letters, digits, _, at most 16) is "CH".
    static QString PlainLanguage(const QString& language);
    // "WHERE DataObject = 'X'  AND ShowNo = 'n' ORDER BY Index", quotes doubled.
    static QString CatalogueCommandText(const QString& dataObject, const QString& showNo);
    // The pinned columns: "WHERE DataObject = 'X'  AND ShowNo = 'n' AND
    // LeftFixTag = 1 ORDER BY Index", quotes doubled.
    static QString PinnedCommandText(const QString& dataObject, const QString& showNo);

    platform::ClientDataSet* cdsShowData() const { return m_rows; }
    platform::ClientDataSet* cdsView() const { return m_view; }
    platform::ui::Grid* grdData() const { return m_grid; }
    platform::ui::GridView* grdDataView() const { return m_gridView; }
    QTabWidget* Pages() const { return m_pages; }
    QPushButton* btnOK() const { return m_ok; }
    QPushButton* btnCancel() const { return m_cancel; }
    QPushButton* btnDefault() const { return m_default; }
    QPushButton* btnToSystem() const { return m_toSystem; }
    QPushButton* btnUp() const { return m_up; }
    QPushButton* btnDown() const { return m_down; }
    QCheckBox* chkUpdateConfig() const { return m_updateConfig; }

protected:
    enum class Kind {
        List,
        // The month report's set-up ("设置 - 报表"): rows keyed by FieldName,
        // ColIndex, Visible and Edit; the catalogue of the data object in
        // any view; no "更新配置".
        MonthReport,
        // The list without its pinned columns; no "缺省值", no "到系统".
        ListWithoutPinned,
    };
    TBrowseSetupForm(QWidget* parent, platform::remote::ServerConnection* connection, Kind kind);
    // The rows the grid shows for rowCount set-up rows: all, 1 to 15.
    virtual int ShownRows(int rowCount) const;
    // Names of the set-up rows' fields.
    struct RowFields {
        QString column = QStringLiteral("ColumnName");
        QString index = QStringLiteral("Index");
        QString visible = QStringLiteral("IsVisible");
        QString edit = QStringLiteral("InnerTag");
    };
    const RowFields& Fields() const { return m_f; }
    // The column template LoadColumns reads; LoadColumns fails when it is
    // not there. Default: TemplatePath for the session.
    virtual QString TemplateFile();
    // The command text "缺省值" opens the catalogue with.
    virtual QString CatalogueCommand() const;
    // Client width of the dialog outside design mode (one third more in it).
    virtual int BaseWidth() const;
    platform::remote::ServerConnection* Server() const { return m_server; }
    void RenumberRows() { Renumber(); }
    void LayOutAgain() { LayOut(); }
    void InitForm() override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildGrid();
    void LayOut();
    void OpenCatalogue();
    // Deletes the rows of the pinned columns the list's dataset has.
    void LeaveOutPinned();
    void Swap(bool up);
    void Renumber();
    // Runs an action of a button; its error goes to the error dialog.
    void Run(void (TBrowseSetupForm::*action)());

    platform::remote::ServerConnection* m_server = nullptr;
    bool m_design = false;
    bool m_month = false;
    bool m_leavePinned = false;
    RowFields m_f;
    platform::ClientDataSet* m_listDataSet = nullptr;
    platform::ui::GridView* m_listView = nullptr;
    platform::ClientDataSet* m_rows = nullptr;
    platform::ClientDataSet* m_view = nullptr;
    QTabWidget* m_pages = nullptr;
    platform::ui::Grid* m_grid = nullptr;
    platform::ui::GridView* m_gridView = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_default = nullptr;
    QPushButton* m_toSystem = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QCheckBox* m_updateConfig = nullptr;
};
