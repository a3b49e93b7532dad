#pragma once
// TTillAccountPostForm (module "FCJP", object type 2159, caption "出纳扎账",
// title "出纳结账", sub-title "处理"): closes ("扎账") and re-opens ("反扎账")
// the cashier period of the ticked cash and bank accounts (every account
// not stopped, bank accounts first, by code). The run is
// TillPeriodClose.h's: one server transaction, the accounts locked, the
// closings written by the database, LastPeriod moved conditionally,
// CashierPost and CashierNowPeriodID recomputed; the session's
// CDS_SysInitInfo is reloaded afterwards. With finance option 51 a closing
// is refused while an account's cashier balance differs from the ledger's
// (a warning with one block per account). "执行扎账" needs full or draft
// access on 2159 (the server refuses the run's batches below it too).

#include "framework/QXCustomChildForm.h"

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class GridView;
}

class TTillAccountPostForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    explicit TTillAccountPostForm(QWidget* parent = nullptr);
    ~TTillAccountPostForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;

    void LoadAccounts();
    void btnRunClick();
    void btnSelectAllClick();
    void btnUnSelectAllClick();
    void ckOkClick();
    void ckCancelClick();
    void UpdateState();
    // Test hook: the warning with details of option 51's failures (default
    // cashbank::ShowWarningDetail).
    std::function<void(const QString& message, const QString& detail)> ShowDetail;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QToolButton* btnRefresh = nullptr;
    QRadioButton* ckOk = nullptr;
    QRadioButton* ckCancel = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnUnSelectAll = nullptr;
    QPushButton* btnRun = nullptr;
    QLabel* lbDesc = nullptr;

private:
    bool Reopening() const;
    void ForEachRow(const std::function<void()>& step);
    void TickChanged();

    std::unique_ptr<platform::ClientDataSet> m_data;
    bool m_guard = false;
};
