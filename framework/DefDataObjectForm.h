#pragma once
// The design-mode editor of the data-object catalogue ("数据对象定义"): the
// TDataObject rows of one data object and view number (cdsView, provider
// ENV_EnvDataObject, sorted by Index) over a sample of the object's rows
// (cdsData: the provider named in edD, "TOP 100 WHERE 1=1", one sample
// column per field). Rows are made from the provider's fields, copied from
// a source object, from a same-named column of any object or from the
// browse form's grid, edited, and sent whole to UpdatesDataObject, which
// inserts or updates and never deletes (rows deleted here stay on the
// server). The server takes changes of stored rows from managers only.
//
// Every text put into a command text is a quoted literal with doubled
// quotes.

#include "framework/QXDialogForms.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class ClientDataSet;
class Field;
namespace remote {
class ServerConnection;
}
} // namespace platform

namespace platform::ui {
class Grid;
class GridColumn;
class GridView;
} // namespace platform::ui

class TDefDataObjectForm : public TChildDialogForm {
    Q_OBJECT
public:
    // connection: where the catalogue and the sample rows are read and the
    // catalogue written; the plug-in's shell connection when null.
    explicit TDefDataObjectForm(QWidget* parent = nullptr, platform::remote::ServerConnection* connection = nullptr);
    ~TDefDataObjectForm() override;

    // Opens the editor for a browse form (owned by the host's main window),
    // modally, and frees it: showNo goes into edDNo.
    static void Open(const QString& showNo, platform::ui::GridView* view, platform::ClientDataSet* mainDataSet,
                     platform::ClientDataSet* listDataSet);

    // ---- set by the caller
    platform::ui::GridView* ListGridView = nullptr;   // the browse form's grid view
    platform::ClientDataSet* MainDataSet = nullptr;
    platform::ClientDataSet* ListDataSet = nullptr;

    // Sizes the form after the main window and fills edD and edS from the
    // datasets, loading the catalogue when the main dataset names a provider.
    void PrepareShow();
    int ShowModal();

    // ---- the editor's operations, for callers and tests
    // Reads the sample rows (and, with reopen, the catalogue) and gives every
    // field its row; the bulk state and the grid locks end also on failure.
    void LoadObject(bool reopen);
    // Fills the current catalogue row for field.
    void InitColumnRow(const platform::Field& field);
    // The current catalogue row onto its sample grid column.
    void ApplyRowToGrid();
    void ApplyAllToGrid();                // btnCopyTo
    void AdjustFromGrid();                // btnCopyFor
    void AdjustForCurrentGrid();          // btnForGrid
    void FindToDefFind();
    void InnerToFind();
    void AutoInit();                      // btnInitView
    void InitVisible();                   // menInitVisible
    void ClearAll();                      // menClearALL
    void DeleteRow();                     // D1
    void MoveUp();
    void MoveDown();
    void RenumberIndex();
    void Save();                          // btnSave
    bool Bulk() const { return m_bulk > 0; }

    // "WHERE DataObject = 'X'  AND ShowNo = 'n' ORDER BY Index".
    static QString CatalogueCommandText(const QString& dataObject, const QString& showNo);
    // "TOP 1 WHERE ColumnName = 'X' ORDER BY ColumnName Desc".
    static QString SameColumnCommandText(const QString& columnName);

    QLineEdit* edD() const { return m_edD; }
    QLineEdit* edDNo() const { return m_edDNo; }
    QLineEdit* edS() const { return m_edS; }
    QLineEdit* edSNo() const { return m_edSNo; }
    QCheckBox* chkByGrid() const { return m_byGrid; }
    QCheckBox* chkReinit() const { return m_reinit; }
    platform::ClientDataSet* cdsView() const { return m_view; }
    platform::ClientDataSet* cdsData() const { return m_data; }
    platform::ClientDataSet* cdsSource() const { return m_source; }
    platform::ClientDataSet* cdsCopy() const { return m_copy; }
    platform::ui::GridView* ViewGrid() const { return m_viewGrid; }
    platform::ui::GridView* SampleGrid() const { return m_sampleGrid; }
    QPushButton* Button(const QString& objectName) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct BulkScope;

    void BuildControls();
    void LayOutControls();
    void Run(void (TDefDataObjectForm::*action)());
    QString ViewNo() const;
    QString SourceNo() const;
    platform::ui::GridColumn* SampleColumn(const QString& fieldName) const;
    bool LocateRow(const QString& columnName);
    void CopyRowFrom(const platform::ClientDataSet& source);
    void Swap(bool up);
    void SendCatalogue();

    platform::remote::ServerConnection* m_server = nullptr;
    int m_bulk = 0;
    bool m_sourceOpened = false;
    platform::ClientDataSet* m_view = nullptr;
    platform::ClientDataSet* m_data = nullptr;
    platform::ClientDataSet* m_source = nullptr;
    platform::ClientDataSet* m_copy = nullptr;
    QLineEdit* m_edD = nullptr;
    QLineEdit* m_edDNo = nullptr;
    QLineEdit* m_edS = nullptr;
    QLineEdit* m_edSNo = nullptr;
    QCheckBox* m_byGrid = nullptr;
    QCheckBox* m_reinit = nullptr;
    platform::ui::Grid* m_viewGridControl = nullptr;
    platform::ui::Grid* m_sampleGridControl = nullptr;
    platform::ui::GridView* m_viewGrid = nullptr;
    platform::ui::GridView* m_sampleGrid = nullptr;
    QList<QPushButton*> m_buttons;
    QMenu* m_menu = nullptr;
};
