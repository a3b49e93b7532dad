#pragma once
// TFinGLComeGoCheckMForm (module "F041", object type 2041, "往来核销",
// "处理"): the voucher lines of one current account, check item and
// currency up to a closing period (the condition strip
// TFinGLComeGoCheckIfDBFrame in plNote), with the item's opening not yet
// cleared. Double-clicking a line ticks it (FinGLComeGoCheckRules.h); when
// the open foreign amounts of both sides are equal, "核销" clears every
// ticked line and the opening in full and records each clearing under one
// new write-off id, all in one server transaction. Each line and opening
// update compares the values it was read with, so a line cleared meanwhile
// by another session fails the whole write-off; after any failure the
// lists' changes are dropped and the list is read again. "取消核销" undoes
// every write-off from a date (TFinGLComeGoCheckCancelMForm).
//
// Lists: cdsData (QX_FinGLComeGoCheck), cdsInit (QX_FINGLItemBalanceInit),
// cdsHistory (QX_FinGLComeGoHistory, opened empty and only appended to).

#include "framework/QXBrowseForm.h"
#include "modules/contrareconcile/FinGLComeGoCheckRules.h"

#include <QPointer>
#include <functional>

class QLabel;
class QToolButton;
class TQXSpeedButton;
class TFinGLComeGoCheckCancelMForm;

namespace platform::ui {
class CheckBox;
class GridView;
class GridStyle;
} // namespace platform::ui

namespace contrareconcile {
class TFinGLComeGoCheckIfDBFrame;
}

class TFinGLComeGoCheckMForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TFinGLComeGoCheckMForm();
    ~TFinGLComeGoCheckMForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void UpdateShellActions() override;

    // ---- the operations
    void UpdateState();
    // Ticks or unticks the current line (a double-click on a cell).
    void grdDataCellDblClick();
    // "核销".
    void btnHRunClick();
    // "取消核销": the date dialog, then the undo of every write-off from that date.
    void btnCanleClick();
    // "查阅凭证", "原始凭证".
    void btnShowClick();
    void btnRefDocClick();
    void ShowFilterBar(bool shown);

    // The line condition of a load after "AcctComeAndGoCheck = 1"
    // (quoted literals), and the check-item part of it.
    QString LineCondition() const;
    QString ItemCondition() const;

    const contrareconcile::writeoff::TickState& Ticks() const { return m_ticks; }
    QToolButton* Button(const char* name) const;
    // Test hooks: the undo dialog's run (default exec()).
    std::function<int(QDialog&)> RunDialog;

    contrareconcile::TFinGLComeGoCheckIfDBFrame* Frame = nullptr;
    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsInit = nullptr;
    platform::ClientDataSet* cdsHistory = nullptr;
    QWidget* plNote = nullptr;
    QWidget* plInit = nullptr;
    QLabel* lbInit = nullptr;          // "初始化期初余额："
    QLabel* lbInitValue = nullptr;
    QLabel* lbInitNot = nullptr;       // "未核销初始化期初余额："
    QLabel* lbInitNotValue = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QLabel* lbDebitSum = nullptr;      // the foreign debit sum after "核销借方金额："
    QLabel* lbCreditSum = nullptr;     // the foreign credit sum after "核销贷方金额："
    platform::ui::CheckBox* ckDueTag = nullptr;   // "包含未登帐凭证" (DueTag)
    platform::ui::CheckBox* ckAll = nullptr;      // "显示已清算分录" (AllTag)
    QToolButton* btnHRun = nullptr;               // "核销"
    TQXSpeedButton* btnShowIfBar = nullptr;
    TQXSpeedButton* btnHideIfBar = nullptr;
    TFinGLComeGoCheckCancelMForm* CancelDialog = nullptr;

private:
    void BuildControls();
    void LoadLines();
    void LoadOpenings();
    void ShowSums();
    void ShowLineTexts();
    QString AmountText(const platform::Decimal& value) const;
    void OpenDocument(int objType, int entry);
    void ReloadAfterFailure();
    int Run(QDialog& dialog);

    contrareconcile::writeoff::TickState m_ticks;
    QString m_amountFormat;
    bool m_loadingFrame = false;
    platform::ui::GridStyle* m_clearedStyle = nullptr;
    platform::ui::GridStyle* m_tickedStyle = nullptr;
};
