#pragma once
// TFinTransitionMForm: the entry form of the held-receipt deposit
// ("暂存资金存款", FBDT, 2206) on the bill entry form base over
// TFinTransitionDM: the bank account ("存入帐户"), the currency and rate, the
// holding account ("帐户") with the temporary-account box, the numbering,
// and the grid of pending receipts whose only writable column is the tick
// "选择". Lines come only from the pending receipts: the row append and
// delete actions stay off.

#include "documents/entry/BillEntryForm.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TFinTransitionDM;
class TSelAccountingForm;
namespace platform::ui {
class ButtonEdit;
class CheckBox;
class CurrencyEdit;
class DateEdit;
class Grid;
class GridView;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TFinTransitionMForm : public TBillEntryForm {
    Q_OBJECT
public:
    explicit TFinTransitionMForm(QWidget* parent = nullptr);
    ~TFinTransitionMForm() override;

    TFinTransitionDM& DM() const;

    void PrepareModule(bool& canShow) override;
    void UpdateState() override;
    void UpdateShellActions() override;
    // The required fields in their order (the form's check before a save).
    bool ValidateInput() override;

    void PickBankAccount();
    void PickHoldingAccount();
    // "银行存款" / "暂存帐户存款": the finder on the documents of the account.
    void ListForBank();
    void ListForAccount();

    platform::ui::ButtonEdit* edBankAcctCode = nullptr;
    platform::ui::TextEdit* edBankAcctName = nullptr;
    platform::ui::LookupComboBox* edDocCur = nullptr;
    platform::ui::CurrencyEdit* edDocRate = nullptr;
    platform::ui::ButtonEdit* edAcctCode = nullptr;
    platform::ui::TextEdit* edAcctName = nullptr;
    platform::ui::CheckBox* ckTempAcct = nullptr;
    platform::ui::DateEdit* edDocDate = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    platform::ui::TextEdit* edDocNum = nullptr;
    platform::ui::CheckBox* cbHandWrtten = nullptr;
    platform::ui::TextEdit* edJrnlMemo = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    platform::ui::CurrencyEdit* edDocTotal = nullptr;
    platform::ui::CheckBox* cbPrinted = nullptr;
    platform::ui::Grid* grdItem = nullptr;
    platform::ui::GridView* tvItem = nullptr;
    QLabel* lbNumCa = nullptr;
    QLabel* lbDocRate = nullptr;
    QPushButton* sbListForBank = nullptr;
    QPushButton* btnAcct = nullptr;
    QPushButton* btnJrnlMemo = nullptr;
    QPushButton* btnForBill = nullptr;

private:
    void BuildForm();
    void BindHeaderFields(platform::ClientDataSet& header);
    void UpdateCurrencyEditors();

    TSelAccountingForm* m_accountPicker = nullptr;
    bool m_handling = false;
};
