#pragma once
// TBooksSetupCashFlowBForm ("现金流量表初始化", module title "现金流量初始余额",
// object type 2085): the cash-flow opening values per currency, laid out as
// the statement (CashFlowBatches::OpeningsText into #TFundsFlow, read
// through QX_FinGLCashFlow, completed by CashFlowRows without zeros).
//
// Editing: only item rows and the four closing-block values (kind 9), only
// while no period was closed since the start and for a currency other than
// "ALLCUR". An entered amount (0 or empty: empty) moves the subtotals and
// net rows above the item, the first row of category 14 and through it the
// row -101 (SpreadItemChange); the closing block rows -5, -100 and -101
// follow the four values -1 … -4 (RecalcCashBlock).
//
// Saving (one server transaction): the stored rows of the currency
// (QX_FinGLCashFlowInit); openings of items that no longer exist are
// deleted, hidden items keep theirs; per grid item row InitValueFC = the
// entered amount, InitValue = the same in the local currency, else the
// amount × the rate rounded to the session's CURDIGIT decimals; rows whose
// two amounts are both zero or empty are deleted; applied checked. The
// server refuses the writes once a period was closed.

#include "ledger/CashFlowBatches.h"
#include "modules/bookbase/GLBookForm.h"
#include "modules/fundsmotion/CashFlowLooks.h"
#include "modules/fundsmotion/CashFlowRows.h"
#include "platform/core/Decimal.h"

#include <QHash>
#include <memory>

class QLineEdit;
class TQXSpeedButton;

namespace platform::ui {
class GridColumn;
class GridStyle;
class LookupComboBox;
} // namespace platform::ui

class TBooksSetupCashFlowBForm : public TGLBookForm {
    Q_OBJECT
public:
    explicit TBooksSetupCashFlowBForm(QWidget* parent = nullptr);
    ~TBooksSetupCashFlowBForm() override;

    void UpdateState() override {}
    void PrepareModule(bool& canShow) override;
    void UpdateShellActions() override;
    void AfterLoadData() override;
    void LoadData(bool reload) override;

    // The currency box's change: asks about unsaved edits ("是否保存现金流量
    // 初始余额？"), then loads; false when the change was refused.
    bool ChooseCurrency(const QString& code);
    QString Currency() const { return m_currency; }
    // Entry is possible (no period closed since the start, not "ALLCUR").
    bool CanEdit() const;
    // The entry of an amount into the row of DacvID id (the grid's
    // validation path); false when that row cannot be edited.
    bool EnterAmount(int id, const platform::Variant& value);
    bool SaveOpenings();
    // "主表：…不等于附表：…！" or "现金流量检查正确！".
    QString CheckText() const;
    void btnCheckClick();
    bool Modified() const { return m_modified; }
    // The colour a row's text is drawn in when not focused (items black).
    QColor RowColour(int row) const;

    platform::ui::LookupComboBox* edCurrCode = nullptr;
    QLineEdit* edRate = nullptr;
    QLineEdit* edStartPeriod = nullptr;
    TQXSpeedButton* btnSave = nullptr;
    TQXSpeedButton* btnCheck = nullptr;
    platform::ClientDataSet* cdsWhere = nullptr;
    platform::ClientDataSet* cdsCur = nullptr;

private:
    void BuildColumns();
    int RowOf(int id) const;
    platform::Variant Value(int row, const char* field) const;
    void AddTo(int row, const char* field, const platform::Decimal& delta);
    void SetAmounts(int row, const platform::Variant& local, const platform::Variant& foreign);
    void SpreadItemChange(int row, const platform::Decimal& delta);
    void RecalcCashBlock();
    void ProposeRate();
    void RowPosted();

    QString m_currency;
    bool m_settingUp = false;
    bool m_spreading = false;
    bool m_modified = false;
    QHash<int, platform::Decimal> m_entered;   // the last known amount per RowID
    CashFlowRows::Remembered m_texts;
    std::unique_ptr<CashFlowLooks> m_looks;
    platform::ui::GridStyle* m_black = nullptr;
};
