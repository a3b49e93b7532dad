#pragma once
// Bank reconciliation of one bank account and currency up to a cut-off
// date (module "FBJC", object type 2142, "银行存款对账", "处理"):
//
// - TTreasuryCollateBForm: the open journal lines (cdsData,
//   QX_FINDocBankJournal) and the open statement lines (cdsSRecord,
//   QX_FINDocBankRecord) above, the lines selected for the next collation
//   (cdsJournal, cdsRecord, client-side only) below. Lines move between an
//   open and its selected list by double click or by automatic matching
//   ("自动勾对"); "勾对" checks that the selection balances and writes one
//   collation group with its lines' tags (cashbank/Reconcile.h). Matching
//   needs the full right, "历史勾对" the full or the draft right.
// - TTreasuryAutoCollateHForm: the options of automatic matching, kept
//   for the life of the form.
// - TTreasuryCollateHForm: the collation groups of every account, newest
//   first, with the lines of the current group, and the undo of a group.

#include "framework/QXDialogForms.h"
#include "modules/cashbank/CashierListForm.h"
#include "modules/cashbank/Reconcile.h"
#include "platform/data/DataPacket.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class TQXBitBtn;

namespace platform::ui {
class CheckBox;
class DateEdit;
class GridView;
class TextEdit;
} // namespace platform::ui

class TTreasuryAutoCollateHForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TTreasuryAutoCollateHForm(QWidget* parent = nullptr);
    cashbank::reconcile::MatchOptions Options() const;

    platform::ui::CheckBox* ckDate = nullptr;
    platform::ui::CheckBox* ckExplanation = nullptr;
    platform::ui::CheckBox* ckPayMethod = nullptr;
    platform::ui::CheckBox* ckPayNum = nullptr;
    platform::ui::CheckBox* ckNotNULL = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
};

class TTreasuryCollateHForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TTreasuryCollateHForm(QWidget* parent = nullptr);

    // The group list read again (opening: the undone flag cleared).
    void LoadGroups(bool opening);
    // The row limit (0 or less: every group) and the search text.
    void SetTop(int top);
    void SetSearch(const QString& text);
    // The command text of the group list for a limit and a search condition.
    static QString GroupCommandText(int top, const QString& condition);
    // The search condition for a text (empty: none).
    static QString SearchCondition(const QString& text);
    void LoadGroupLines();
    // Asks, then undoes the current group; false when nothing was undone.
    bool UndoCurrent();

    bool Undone() const { return m_undone; }
    int Top() const { return m_top; }

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsJournal = nullptr;
    platform::ClientDataSet* cdsRecord = nullptr;
    platform::ui::GridView* grdData = nullptr;
    platform::ui::GridView* grdJournal = nullptr;
    platform::ui::GridView* grdRecord = nullptr;
    QSpinBox* edTop = nullptr;
    QLineEdit* edValue = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    TQXBitBtn* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_top = 100;
    QString m_condition;
    bool m_loading = false;
    bool m_undone = false;
};

class TTreasuryCollateBForm : public TCashierListForm {
    Q_OBJECT
public:
    TTreasuryCollateBForm();
    ~TTreasuryCollateBForm() override;

    void PrepareModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void ShowRowCount() override;
    void UpdateShellActions() override;
    void SortBy() override {}
    void UpdateState() override;

    // A double click on a row of one of the four lists: the row moves to
    // the list below (open lists) or back (selected lists).
    void MoveJournal(bool toSelected);
    void MoveRecord(bool toSelected);
    // "自动勾对": asks the options, then fills the selected lists.
    void AutoSelect();
    // Fills the selected lists with the pairs matched under options.
    void AutoMatch(const cashbank::reconcile::MatchOptions& options);
    // "勾对": checks and writes the selected lines as one group; false
    // (with the warning shown, the selections kept) when nothing was written.
    bool Collate();
    // "历史勾对".
    void ShowHistory();
    // The default cut-off date of the session's ledger period and the
    // server date.
    static QDate DefaultCutOff(const QDate& from, const QDate& to, const QDate& today);

    bool SameDirection() const;
    TTreasuryAutoCollateHForm& AutoDialog();
    TTreasuryCollateHForm& HistoryDialog();
    const QString& RowCountText() const { return m_rowCount; }

    platform::ClientDataSet* cdsSRecord = nullptr;
    platform::ClientDataSet* cdsJournal = nullptr;
    platform::ClientDataSet* cdsRecord = nullptr;
    platform::ClientDataSet* cdsSaveJournal = nullptr;
    platform::ClientDataSet* cdsSaveRecord = nullptr;
    platform::ClientDataSet* cdsCollate = nullptr;
    platform::ui::GridView* grdSRecord = nullptr;
    platform::ui::GridView* grdJournal = nullptr;
    platform::ui::GridView* grdRecord = nullptr;
    platform::ui::DateEdit* edDate = nullptr;
    platform::ui::CheckBox* ckJournal = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    QToolButton* btnCollate = nullptr;
    QToolButton* btnAutoSelect = nullptr;

private:
    void ResetSelected();
    QString CurrencyFormat() const;

    platform::DataPacket m_emptyJournal, m_emptyRecord;
    TTreasuryAutoCollateHForm* m_auto = nullptr;
    TTreasuryCollateHForm* m_history = nullptr;
    QString m_rowCount;
    int m_level = 0;
};
