#pragma once
// The filter dialog ("筛选") of lists and find dialogs: up to 13 rows of
// column, relation and value, joined with AND into WhereText (a condition
// without the word WHERE). The rows are the dialog's state: they survive
// between openings, OK makes them the new base state and the next opening
// drops whatever was typed after the last OK (so Cancel is undone then).
//
// The columns offered are the catalogue rows (ENV_EnvDataObject) of the
// data object and view marked as search columns; when there are none, the
// columns of ListGridView whose Tag is 0 or more.

#include "controls/forms/QXFrame.h"

#include <QString>

class QLabel;
class QPushButton;

namespace platform {
class AppServer;
class ClientDataSet;
} // namespace platform

namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

class TSetWhereForm : public TQXCustomForm {
    Q_OBJECT
public:
    static constexpr int RowCount = 13;

    // connection: where cdsViewCol reads the catalogue; the plug-in's shell
    // connection when null.
    explicit TSetWhereForm(QWidget* parent = nullptr, platform::AppServer* connection = nullptr);
    ~TSetWhereForm() override;

    // ---- set by the caller before ShowModal
    QLabel* lbTitle = nullptr;          // " 筛选" until the caller writes its own
    QString LayoutNo;                   // "0" when empty
    QString ShowNo;                     // LayoutNo when empty
    QString DataObject;                 // see GetDataObjectName
    QString WhereText;                  // out: the new condition (read after OK only)
    QString OrderText;                  // accepted, not used
    platform::ui::GridView* ListGridView = nullptr;   // may be none
    platform::ClientDataSet* ListDataSet = nullptr;   // may be none

    // DataObject; else ListDataSet's provider name; else the provider name
    // of ListGridView's dataset; else "".
    QString GetDataObjectName() const;

    // Prepares the rows (PrepareShow) and runs the dialog: mrOk after "确认"
    // built the condition, mrCancel otherwise (QXCtrls.h).
    int ShowModal();

    // ---- the steps of ShowModal and of the buttons, for callers and tests
    // Sizes the grid to 13 rows, reloads the offered columns, reverts the
    // rows to their base state and moves rows whose column is no longer
    // offered to the end as empty rows.
    void PrepareShow();
    // "确认": builds WhereText from the rows and makes them the base state;
    // throws platform::Error ("第 N 行筛选值为无效…") with rows and
    // WhereText unchanged when a value fails its check.
    void BuildWhereText();
    // "清除筛选值": empties every row.
    void ClearRows();

    platform::ClientDataSet* cdsData() const { return m_data; }
    platform::ClientDataSet* cdsIF() const { return m_if; }
    platform::ClientDataSet* cdsViewCol() const { return m_viewCol; }
    platform::ui::Grid* grdData() const { return m_grid; }
    platform::ui::GridView* grdDataView() const { return m_view; }
    QPushButton* btnOK() const { return m_ok; }
    QPushButton* btnCancel() const { return m_cancel; }
    QPushButton* btnClear() const { return m_clear; }

protected:
    // Enter in the grid moves to the next cell.
    void DoKeyDown(int& key, Qt::KeyboardModifiers shift) override;

private:
    void OnOK();
    void ResizeGrid();

    platform::ClientDataSet* m_data = nullptr;
    platform::ClientDataSet* m_if = nullptr;
    platform::ClientDataSet* m_viewCol = nullptr;
    platform::ui::Grid* m_grid = nullptr;
    platform::ui::GridView* m_view = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_clear = nullptr;
};
