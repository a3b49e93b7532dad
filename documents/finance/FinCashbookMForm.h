#pragma once
// TFinCashbookMForm: the entry form of the money documents that settle no
// bill, on the money documents' form (TFinMoneyMForm): the income ("收款",
// 2304, module FRPC, the receivables plug-in) and the expenditure ("支出",
// 2204, module FPPC, the payables plug-in). The user names the partner kind and the partner (an
// employee, customer or supplier), the bank or cash account, the amount,
// the payment method, the currency, and books the amount to account lines;
// the data module (TFinCashbookDM and its kinds) does the arithmetic, the
// save check, the audit rule and the posting hand-off.
//
// One form: what a document changes is a FormKind value (caption, module
// kind, partner word, the order of the partner kinds, toolbar and field
// captions, the header check's texts, a second editor of BizNum); each
// plug-in names its kind.
//
// Header check before a save or approval, in order: currency, partner
// code (trimmed), number (trimmed), date (trimmed), payment method,
// amount, a margin above 0 (lines more than the amount). The first
// failure focuses its editor and warns.

#include "documents/finance/FinCashbookDM.h"
#include "documents/finance/FinMoneyMForm.h"

class TQXSpeedButton;
class TSelCustomerForm;
class TSelEmployeeForm;
class TSelSupplierForm;

namespace platform::ui {
class ButtonEdit;
class CheckBox;
class CurrencyEdit;
class LookupComboBox;
class Memo;
class TextEdit;
} // namespace platform::ui

class TFinCashbookMForm : public TFinMoneyMForm {
    Q_OBJECT
public:
    struct FormKind {
        QString objectName;
        QString caption;
        const TFinCashbookDM::CashbookKind* module = nullptr;
        QString partnerWord;       // "付款人" / "收款人"
        QString sourceOrder;       // the partner kinds in the selector ("ECS" / "ESC")
        QString listForPartner;    // "付款人收款"
        QString listForAccount;    // "帐户收款"
        QString accountCaption;    // "收款帐户"
        QString amountCaption;     // "收款金额"
        QString dateCaption;       // "收款日期"
        QString methodCaption;     // "付款方法"
        QString payRemarkCaption;  // "付款说明"
        QString methodText;        // "需要选择付款方法。"
        QString amountText;        // "必须输入收款金额！"
        bool relatedNumber = false; // a second editor of BizNum ("相关单号")
        static const FormKind& Income();
        static const FormKind& Payout();
    };

    TFinCashbookMForm(const FormKind& kind, QWidget* parent);
    ~TFinCashbookMForm() override;

    const FormKind& Kind() const { return m_kind; }
    TFinCashbookDM& DM() const;

    // ---- overrides of the bill entry form
    void PrepareModule(bool& canShow) override;
    void UpdateState() override;
    bool ValidateInput() override;
    // The base's actions, then "DataRowAppend" disabled: lines are added
    // in the grid.
    void UpdateShellActions() override;

    // ---- operations, public for the tests
    // The partner kind box changed: the code editor's field, the contact
    // row, then the module's change.
    void SourceTypeChanged();
    void PickPartner();
    void PartnerEntered(platform::Variant& value, QString& errorText, bool& error);
    void PickLineAccount();
    // "付款人收款" / "收款人支出": this partner's documents in the finder.
    void ListForPartner();
    // "帐户收款" / "帐户支出": the documents of this account.
    void ListForAccount();
    // The currency box changed: rate box, amount formats, then the module;
    // a refused currency is put back.
    void DocCurChanged();
    // The first empty of partner code, currency, number and date gets the
    // focus (no message): false; all present: true.
    bool CheckHeaderForLines() override;

    // ---- controls (beside the money forms' common ones)
    TQXSpeedButton* QXSpeedButton1 = nullptr;
    platform::ui::LookupComboBox* edSourceType = nullptr;
    platform::ui::ButtonEdit* edSourceCode = nullptr;
    TQXSpeedButton* btCustDoc = nullptr;
    platform::ui::TextEdit* edSourceName = nullptr;
    QWidget* plLinkMan = nullptr;
    TQXSpeedButton* btnLinkMan = nullptr;
    platform::ui::CheckBox* ckTempAcct = nullptr;
    platform::ui::TextEdit* edRelatedNum = nullptr;
    platform::ui::Memo* edPayRemark = nullptr;
    platform::ui::CurrencyEdit* edDocTotal2 = nullptr;
    // The partner kinds (SourceType, SourceTypeDesc).
    platform::ClientDataSet* cdsSourceType = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildHeader(class QVBoxLayout* layout);
    void BuildLines(class QVBoxLayout* layout);
    void BuildFooter(class QVBoxLayout* layout);
    void BindEditors();
    void HookLineFields();
    void LineFocused();
    void ColumnFocused();
    void BindSourceCode();
    void ApplyCurrencyFormats(int digits, const QString& format);

    const FormKind& m_kind;
    TSelSupplierForm* m_supplierPicker = nullptr;
    TSelCustomerForm* m_customerPicker = nullptr;
    TSelEmployeeForm* m_employeePicker = nullptr;
    QString m_lastCur;
};
