#pragma once
// The entry forms of the bank deposit (TFinDepositsMForm, FBDC, 2207) and
// the bank withdrawal (TFinDrawmoneyMForm, FBDM, 2208): one form engine
// TFinCashMoveMForm on the one-table base (documents/entry/BaseEntryForm.h)
// over TFinCashMoveDM, with a CashMoveTexts naming the twins' texts; the
// withdrawal adds its payment method, transaction number and payment
// details. The currency editor is writable only while both accounts take
// every currency; a bound account carries its currency into the document.

#include "documents/entry/BaseEntryForm.h"
#include "modules/deposits/FinCashMoveDM.h"

class QLabel;
class QPushButton;
class TSelAccountingForm;
namespace platform::ui {
class CheckBox;
class LookupComboBox;
class TextEdit;
class ButtonEdit;
class CurrencyEdit;
class DateEdit;
} // namespace platform::ui

struct CashMoveTexts {
    QString caption;        // "银行存款" / "银行取款"
    QString dateLabel;      // "存款日期" / "取款日期"
    QString amountLabel;    // "存款金额" / "支取金额"
    QString counterLabel;   // "支出帐户" / "收款帐户"
    QString counterMissing; // "没有选择支出帐户！" / "没有选择收款帐户！"
    QString dateMissing;    // "没有输入存款日期！" / "没有输入取款日期！"
    QString amountMissing;  // "必须输入存款金额！" / "必须输入取款金额！"
    bool payment;           // the withdrawal's payment editors

    static const CashMoveTexts& Deposit();
    static const CashMoveTexts& Withdrawal();
};

class TFinCashMoveMForm : public TBaseEntryForm {
    Q_OBJECT
public:
    TFinCashMoveMForm(const CashMoveSide& side, const CashMoveTexts& texts, QWidget* parent);
    ~TFinCashMoveMForm() override;

    TFinCashMoveDM& DM() const;
    const CashMoveTexts& Texts() const { return m_texts; }

    void PrepareModule(bool& canShow) override;
    void UpdateState() override;
    bool CheckRequiredFields() override;

    // The account pickers (one picker kept for both).
    void PickBankAccount();
    void PickCounterAccount();
    // "银行帐户" / "支出帐户": the finder on the documents of the account.
    void ListForBank();
    void ListForCounter();
    // Rate editor and currency editor state.
    void UpdateCurrencyEditors();

    platform::ui::ButtonEdit* edBankAcctCode = nullptr;
    platform::ui::TextEdit* edBankAcctName = nullptr;
    platform::ui::LookupComboBox* edDocCur = nullptr;
    platform::ui::CurrencyEdit* edDocRate = nullptr;
    platform::ui::CheckBox* cbHandWrtten = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    platform::ui::TextEdit* edDocNum = nullptr;
    platform::ui::DateEdit* edDocDate = nullptr;
    platform::ui::ButtonEdit* edAcctCode = nullptr;
    platform::ui::TextEdit* edAcctName = nullptr;
    platform::ui::CurrencyEdit* edDocTotal = nullptr;
    platform::ui::LookupComboBox* edPayMethod = nullptr;
    platform::ui::TextEdit* edBizNum = nullptr;
    platform::ui::TextEdit* edJrnlMemo = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    platform::ui::CheckBox* cbPrinted = nullptr;
    QLabel* lbMoney = nullptr;
    QLabel* lbDocRate = nullptr;
    QLabel* lbNumCa = nullptr;
    QPushButton* sbListForBank = nullptr;
    QPushButton* btnAcct = nullptr;
    QPushButton* btnJrnlMemo = nullptr;
    QPushButton* btnBill = nullptr;

private:
    void BuildHeader();
    void BindHeaderFields(platform::ClientDataSet& header);

    const CashMoveTexts& m_texts;
    TSelAccountingForm* m_accountPicker = nullptr;
    bool m_handling = false;
};

class TFinDepositsMForm : public TFinCashMoveMForm {
    Q_OBJECT
public:
    explicit TFinDepositsMForm(QWidget* parent = nullptr);
};

class TFinDrawmoneyMForm : public TFinCashMoveMForm {
    Q_OBJECT
public:
    explicit TFinDrawmoneyMForm(QWidget* parent = nullptr);
};
