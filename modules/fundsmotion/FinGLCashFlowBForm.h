#pragma once
// TFinGLCashFlowBForm ("现金流量表", object type 2083): the cash-flow
// statement on the book base. A load (the date frame's refresh, a change of
// currency or of "包含未登帐凭证") runs, inside one read snapshot, the
// year-to-date column's batches and then the range's
// (CashFlowBatches::RunStatement) and reads #TFundsFlow through
// QX_FinGLCashFlow with the level condition; the rows are then completed
// on the client (CashFlowRows). A failed load shows its message and leaves
// the list empty (the book base's rule). The tax file ("导出网上报税文件")
// writes per numbered row "NumID,LJTotal,DacvTotal" (plain decimals) through
// QSaveFile.

#include "ledger/CashFlowBatches.h"
#include "modules/bookbase/GLBookForm.h"

#include "modules/fundsmotion/CashFlowLooks.h"

#include <functional>
#include <memory>

class QLineEdit;
class QSpinBox;
class TDateifFrame;
class TQXSpeedButton;

namespace platform::ui {
class GridColumn;
class GridStyle;
class LookupComboBox;
} // namespace platform::ui

class TFinGLCashFlowBForm : public TGLBookForm {
    Q_OBJECT
public:
    explicit TFinGLCashFlowBForm(QWidget* parent = nullptr);
    ~TFinGLCashFlowBForm() override;

    void UpdateState() override {}
    void PrepareModule(bool& canShow) override;
    void UpdateShellActions() override;
    void AfterLoadData() override;
    void LoadData(bool reload) override;

    // The conditions of the next load from the frame and the session.
    CashFlowBatches::Conditions Conditions() const;
    // The level condition sent with the read (empty: all levels).
    QString LevelCondition() const;
    // The tax file's lines and its default name.
    QByteArray TaxFileText() const;
    QString TaxFileName() const;
    void ExportTaxFile();
    // The save dialog; tests replace it (an empty answer cancels).
    std::function<QString(const QString& proposed)> AskFileName;

    void SetCurrency(const QString& code);
    QString Currency() const { return m_currency; }
    platform::ui::GridColumn* Column(const QString& field) const;
    // The colour a row's text is drawn in when not focused (invalid: default).
    QColor RowColour(int row) const;

    TDateifFrame* DateFrame = nullptr;
    platform::ui::LookupComboBox* edCurrCode = nullptr;
    QLineEdit* edDacvLevels = nullptr;
    QSpinBox* sbDacvLevels = nullptr;
    platform::ui::CheckBox* ckDueTag = nullptr;
    TQXSpeedButton* btnTaxFile = nullptr;
    platform::ClientDataSet* cdsWhere = nullptr;
    platform::ClientDataSet* cdsCur = nullptr;

private:
    void BuildColumns();
    void Compute();
    int PeriodOf(const QString& command) const;
    const platform::ui::GridStyle* CellStyle(int row) const;

    QString m_currency = CashFlowBatches::kAllCurrencies;
    bool m_settingUp = false;
    QHash<QString, platform::ui::GridColumn*> m_columns;
    std::unique_ptr<CashFlowLooks> m_looks;
};
