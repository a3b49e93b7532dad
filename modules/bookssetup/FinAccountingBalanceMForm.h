#pragma once
// TFinAccountingBalanceMForm (module "F003", object type 2003,
// "会计科目余额初始化"): the GL openings of the start period, one currency
// at a time. The list (QX_FINOpeningBalanceRows) is computed from the load's
// snapshot of T0211007 (OB_cmSnapshot.sql): per leaf account of the
// currency and per stored row, the opening and the year-start balance
// in the account's direction (InitDC/DC "D", "C", "E") and the turnover of
// the year before the start period. Typed values round to CURDIGIT (home
// amounts), the currency's decimals (foreign) and QUANTITIES (quantities);
// 0 or an empty text is NULL; in the home currency the home and foreign
// amounts are one value. "保存" writes the changed rows into the session's
// work table #TInitBalance (the consolidated view's list, QX_FINOpeningBalance)
// and runs OB_cmSaveSql.sql and OB_cmIsNull.sql in one server transaction,
// refused with "数据已被使用，或其他用户已修改数据。" when the stored rows
// of the period changed since the load (the edits stay). "清除期初" removes
// the openings of every currency up to the start period and keeps posted
// movement (OB_cmClear.sql, one transaction, refused while an item opening
// has a cleared amount). Entry needs access level 1 and the GL current
// period at the start period; accounts kept by check items are not typed
// in the grid.
//
// "输入核算项余额" opens TFinAccountingBalanceItemMForm on the focused
// account; its save writes that account's rows in its own transaction.
//
// Widget names: "edCur", "grdData", the buttons "btnSave", "btnCheck",
// "btnExInit", "btnInput", "btnClear", the check box "ckShowQty".

#include "framework/QXCustomChildForm.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class TFinAccountingBalanceItemMForm;
class TFinAccountingBalanceCheckForm;
namespace bookssetup {
class TBooksSetupImportForm;
}
namespace BookBatch {
class BatchRunner;
}
class QComboBox;
class QToolButton;
class QTimer;

namespace platform::ui {
class BandedGridView;
class GridColumn;
class GridStyle;
}

class TFinAccountingBalanceMForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    TFinAccountingBalanceMForm();
    ~TFinAccountingBalanceMForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;

    // Builds the work table of the selected currency and opens the list.
    // With unsaved edits it asks first (no: nothing happens, false).
    bool LoadBalances();
    void SetCurrency(const QString& currCode);
    QString Currency() const { return m_loadedCur; }
    // Focuses the row of the account; false when the list has none.
    bool LocateAccount(int acctID);
    // The entry of a typed text into a value column of the focused row,
    // as the grid's editor does it.
    void EnterValue(const QString& field, const QString& text);
    // "保存": true when saved (messages shown either way).
    bool SaveBalances();
    // "清除期初": asks first; true when cleared.
    bool ClearOpenings();
    // "输入核算项余额": the by-item dialog on the focused account; on OK its
    // totals go into the row, which then holds what is stored.
    bool EditByItem();
    TFinAccountingBalanceItemMForm* ItemForm() const { return m_items.get(); }
    // Runs the dialog (default: exec); tests script it.
    std::function<int(TFinAccountingBalanceItemMForm&)> RunItemDialog;
    // "平衡试算": the trial balance of the stored openings in its dialog
    // (RunCheckDialog, default exec; LastCheck while it runs).
    bool CheckBalance();
    std::function<void(TFinAccountingBalanceCheckForm&)> RunCheckDialog;
    TFinAccountingBalanceCheckForm* LastCheck = nullptr;
    // "导入期初": the workbook import's rows merged into the grid by account
    // (the last row of an account wins); nothing is stored until Save.
    bool ImportOpenings();
    std::function<int(bookssetup::TBooksSetupImportForm&)> RunImportDialog;
    bool CanEnter() const;
    bool HasEdits() const;

    platform::ClientDataSet* cdsData = nullptr;
    int StartPeriodID() const { return m_startPeriod; }
    int YearPeriodID() const { return m_yearPeriod; }
    int StartPeriodNo() const { return m_startNo; }
    QToolButton* Button(const char* name) const;

private:
    void ReadPeriods();
    void UpdateColumns();
    void UpdateState();
    void RecalcYearBalance();
    void ApplyEntry(platform::Field& field, const QString& text);
    // The edited rows as a batch; accounts takes their ids.
    QString RowUpdates(QStringList& accounts);
    QString WorkRows(const QString& from, const QString& acct, const std::vector<std::pair<QString, QString>>& values) const;
    QString TypeOf(const QString& field) const;
    // The balance rows of the start period (and the year's first) written
    // from the work table (acctWhere: "AND AcctID = n" or empty), zeros
    // made NULL, then rolled into the later periods (with the account's
    // check-item balances when itemAcct > 0).
    void WriteRows(BookBatch::BatchRunner& runner, const QString& cur, const QString& acctWhere, const QString& accounts,
                   bool withItems);
    void RollLater(BookBatch::BatchRunner& runner, const QString& cur, const QString& accounts, bool withItems);
    // The load state (#TInitStored) of the accounts of acctWhere taken
    // again, and the scope's version of the stored rows with it (step of
    // OB_cmVersion.sql: 0 the entry's save, 2 the by-item save).
    void TakeSnapshot(BookBatch::BatchRunner& runner, const QString& acctWhere, int step);
    // The scope's version of the stored rows at a step of a save
    // (OB_cmVersion.sql: 0 the entry's save without edits, 1 before the
    // by-item save's writes).
    void HoldVersion(BookBatch::BatchRunner& runner, int step);
    int CheckStored(BookBatch::BatchRunner& runner, const QString& cur, const char* column);
    void WriteItemAccount(TFinAccountingBalanceItemMForm& dialog);
    void RunConsolidated(BookBatch::BatchRunner& runner);
    std::unique_ptr<platform::ClientDataSet> AccountTypes() const;
    void LabelTypeRows();

    QComboBox* m_cur = nullptr;
    QCheckBox* m_showQty = nullptr;
    platform::ui::BandedGridView* m_view = nullptr;
    int m_startPeriod = 0;
    int m_nowPeriod = 0;
    int m_yearPeriod = 0;
    int m_startNo = 1;
    QString m_sysCur;
    QString m_loadedCur;
    bool m_loading = false;
    bool m_edited = false;
    std::unique_ptr<TFinAccountingBalanceItemMForm> m_items;
    // Each scroll (not while loading) restarts it; UpdateState when it fires.
    QTimer* m_scrollTimer = nullptr;
    // The cell drawing: the style of a row (bold for the focused one, the
    // text colour of its kind), kept per look.
    platform::ui::GridStyle* RowStyle(int row);
    std::map<QString, platform::ui::GridStyle*> m_styles;
};
