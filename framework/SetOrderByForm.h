#pragma once
// The sort dialog ("排序") of lists: sort columns, each ascending or
// descending, handed back as OrderText ("" or "ORDER BY a, b DESC"). The
// caller's FixedOrderText always comes first in the rows and never goes
// into OrderText. Every opening rebuilds the rows from the two texts; the
// grid holds as many rows as the two texts need, at least 11, so confirming
// unchanged never drops a sort item.
//
// The columns offered are the catalogue rows (ENV_EnvDataObject) of
// ListDataSet's provider and the view marked as search columns; when there
// are none, the columns of ListGridView whose Tag is 0 or more.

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

class TSetOrderBYForm : public TQXCustomForm {
    Q_OBJECT
public:
    static constexpr int MinRowCount = 11;

    // connection: where cdsViewCol reads the catalogue; the plug-in's shell
    // connection when null.
    explicit TSetOrderBYForm(QWidget* parent = nullptr, platform::AppServer* connection = nullptr);
    ~TSetOrderBYForm() override;

    // ---- set by the caller before ShowModal
    QLabel* lbTitle = nullptr;          // " 排序" until the caller writes its own
    QString LayoutNo;                   // "0" when empty
    QString ShowNo;                     // LayoutNo when empty
    QString OrderText;                  // in: the user's sort text; out: the new one
    QString FixedOrderText;             // may start with "ORDER BY "
    platform::ui::GridView* ListGridView = nullptr;
    platform::ClientDataSet* ListDataSet = nullptr;   // its provider names the data object

    // Prepares the rows (PrepareShow) and runs the dialog: mrOk after
    // "确认", mrCancel otherwise (QXCtrls.h).
    int ShowModal();

    // ---- the steps of ShowModal and of "确认", for callers and tests
    // Sizes the grid, reloads the offered columns and fills the rows from
    // FixedOrderText, then OrderText.
    void PrepareShow();
    // "确认": builds OrderText from the rows.
    void BuildOrderText();

    platform::ClientDataSet* cdsData() const { return m_data; }
    platform::ClientDataSet* cdsDirection() const { return m_direction; }
    platform::ClientDataSet* cdsViewCol() const { return m_viewCol; }
    platform::ui::Grid* grdData() const { return m_grid; }
    platform::ui::GridView* grdDataView() const { return m_view; }
    QPushButton* btnOK() const { return m_ok; }
    QPushButton* btnCancel() const { return m_cancel; }

protected:
    // Enter in the grid moves to the next cell.
    void DoKeyDown(int& key, Qt::KeyboardModifiers shift) override;

private:
    void OnOK();
    void ResizeGrid(int rows);

    platform::ClientDataSet* m_data = nullptr;
    platform::ClientDataSet* m_direction = nullptr;
    platform::ClientDataSet* m_viewCol = nullptr;
    platform::ui::Grid* m_grid = nullptr;
    platform::ui::GridView* m_view = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
