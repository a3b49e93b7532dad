#pragma once
// TInvEnterPriceMForm (W007, 3495, "补录单价"): entry of missing stock prices
// on the lines of other receipts (3511), production receipts (3517) and
// the receipt side of form conversions (3505) not yet carried forward
// (TInvLineListForm on QX_InvCollectDetails). The four price and amount
// cells are edited in place (full access to 3495 only): a price sets the
// amount quantity × price, an amount the price amount ÷ quantity, both at
// 2 decimals half away from zero; an empty value clears both; a receipt
// value on a line without receipt quantity (and the issue twin) is refused.
// Every entry marks the line with the entry number (entity class 3495,
// taken after each load). Saving applies the changes (only the prices,
// amounts and EnterID reach T0101059) and runs P0001059 with the number in
// one server transaction; the batch update (btnBatchEnter) runs the
// server's InvEnterPriceBatch with the filter dialog's values and then
// P0001059, in one transaction too. A failure rolls back, shows the
// server's text and keeps the edits. A reload while lines are changed asks
// "记录单价已修改，是否保存？" (是 saves, 否 discards, 取消 keeps the list); the
// reloads that end a save or a batch update ask nothing.

#include "modules/stockplus/InvLineListForm.h"

#include <functional>

class QComboBox;
class QPushButton;
class TEnterInvifForm;

class TInvEnterPriceMForm : public TInvLineListForm {
    Q_OBJECT
public:
    TInvEnterPriceMForm();
    ~TInvEnterPriceMForm() override;

    static constexpr int FormObjType = 3495;

    void PrepareModule(bool& canShow) override;
    void LoadData(bool reload) override;

    // Whether the list holds unsaved entries.
    bool Modified() const;
    // The save (false when it failed: reported, rolled back, edits kept).
    bool SavePrices();
    void BatchEnter();
    int EntryNumber() const { return m_entry; }
    // Full access to 3495: cells, save and batch update.
    bool CanEdit() const;
    // The kinds of edObjType.
    static QList<std::pair<int, QString>> Kinds();

    QComboBox* edObjType = nullptr;
    QCheckBox* ckShowPrice = nullptr;
    QPushButton* btnSave = nullptr;
    QToolButton* btnBatchEnter = nullptr;
    TEnterInvifForm* filter = nullptr;

    // The questions and the dialog, replaced by tests: AskSave answers
    // mrYes 6, mrNo 7 or mrCancel 2; ShowFilter true for OK.
    std::function<int(const QString&)> AskSave;
    std::function<bool(TEnterInvifForm&)> ShowFilter;

protected:
    QString LineCondition() const override;
    QString NoDataText() const override;

private:
    void WireCells();
    // Runs work in one server transaction; false after reporting a failure.
    bool InTransaction(const std::function<void()>& work);
    void Reload();

    int m_entry = 0;
    bool m_computing = false;
    bool m_quietReload = false;
};
