#pragma once
// TFinGLAutoPostMForm ("自动转账", object type 2054): the list of automatic
// transfer definitions with their editor, the selection for the run and
// the run's start ("执行": the question, a selected definition, the
// current period's checks, then TPeriodCloseDM::RunAutoTransfers with the
// parameter record and the list's rows).
//
// "删除" removes a definition's terms, lines and row in one batch inside a
// server transaction; a failure keeps the row and shows the server's text.
// The removed row leaves the list without a trace in its change log, so a
// later save of the list (the editor's, the run's) never sends it again.

#include "framework/QXCustomChildForm.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFinGLAutoPostEditForm;
class TPeriodCloseDM;

namespace platform {
class ClientDataSet;
namespace ui {
class Grid;
class GridView;
} // namespace ui
} // namespace platform

class TFinGLAutoPostMForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    explicit TFinGLAutoPostMForm(QWidget* parent = nullptr);
    ~TFinGLAutoPostMForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;

    // ---- commands
    void btnAddClick();
    void btnEditClick() { EditDefinition(); }
    void btnDeleteClick();
    void btnSelectAllClick() { SetAllSelected(true); }
    void btnUnSelectAllClick() { SetAllSelected(false); }
    void btnRunClick();
    // Opens the editor on the current row; OK keeps the saved row,
    // otherwise the row's unsaved change is discarded.
    void EditDefinition();
    // The voucher word a new definition takes: "记" among the GL words, 0
    // when there is none.
    static int DefaultNumCa();
    // The start checks of a run on the period; the text that stops it,
    // empty when it may run.
    static QString PeriodRefusal(const platform::ClientDataSet& period);

    // ---- controls
    QLineEdit* edYear = nullptr;
    QLineEdit* edPeriodNo = nullptr;
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QCheckBox* ckDueTag = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnUnSelectAll = nullptr;
    QPushButton* btnRun = nullptr;
    QLabel* lbInfo = nullptr;

    platform::ClientDataSet* cdsData = nullptr;   // QX_FINGLAutoPost
    platform::ClientDataSet* cdsIF = nullptr;     // the run's parameter record
    TFinGLAutoPostEditForm* Editor = nullptr;      // made on first use
    TPeriodCloseDM* DM = nullptr;                 // made on the first run

    int GLStartPeriodID = 0;
    int GLNowPeriodID = 0;

    // The grid's rows for the current list and screen.
    int GridRows() const;

private:
    void LoadList();
    void UpdateButtons();
    void FitGrid();
    void SetAllSelected(bool on);
    void RemoveRow();
    void Run();
};
