#pragma once
// TInitReceivableCForm: the entry form of the opening receivable
// ("以往未清应收", module SPII, object type 8113), a one-table document form
// (documents/entry/BaseEntryForm.h) of header editors only, on its data
// module TInitReceivableDM: the customer with its contact, the terms, the
// numbering, the currency and rate, the owed balance ("结欠"), the
// organisation and office with the salesperson, the receivable account and
// the journal memo; "客户应收" lists the customer's opening receivables and
// "批量导入" imports them from a workbook.

#include "documents/entry/BaseEntryForm.h"

class QLabel;
class QPushButton;
class TInitReceivableDM;
class TSelAccountingForm;
namespace platform::ui {
class CustomEdit;
class CheckBox;
class LookupComboBox;
class TextEdit;
class ButtonEdit;
class CurrencyEdit;
class DateEdit;
}

class TInitReceivableCForm : public TBaseEntryForm {
    Q_OBJECT
public:
    explicit TInitReceivableCForm(QWidget* parent = nullptr);
    ~TInitReceivableCForm() override;

    TInitReceivableDM& DM() const;

    void PrepareModule(bool& canShow) override;
    void UpdateState() override;
    // The required fields in order; the first missing one is focused and
    // named in an information box.
    bool CheckRequiredFields() override;
    // "客户应收": the customer's opening receivables in the finder.
    void ListForCustomer();
    // The receivable account's picker (leaf accounts with the customer
    // check item).
    void PickAccount();

    platform::ui::ButtonEdit* edCustCode = nullptr;
    platform::ui::TextEdit* edSourceName = nullptr;
    platform::ui::LookupComboBox* edLinkMan = nullptr;
    platform::ui::TextEdit* edLinkPhone = nullptr;
    platform::ui::LookupComboBox* edProject = nullptr;
    platform::ui::TextEdit* edPayTermText = nullptr;
    platform::ui::CheckBox* cbHandWrtten = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    platform::ui::TextEdit* edDocNum = nullptr;
    platform::ui::DateEdit* edDocDate = nullptr;
    platform::ui::LookupComboBox* edDocCur = nullptr;
    platform::ui::CurrencyEdit* edDocRate = nullptr;
    platform::ui::CurrencyEdit* edDocBalanceFC = nullptr;
    platform::ui::TextEdit* edPONum = nullptr;
    platform::ui::LookupComboBox* edOGCode = nullptr;
    platform::ui::LookupComboBox* edSOCode = nullptr;
    platform::ui::LookupComboBox* edSp = nullptr;
    platform::ui::ButtonEdit* edAcctCode = nullptr;
    platform::ui::TextEdit* edAcctName = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    platform::ui::TextEdit* edJrnlMemo = nullptr;
    platform::ui::CheckBox* cbPrinted = nullptr;
    QLabel* lbOGCaption = nullptr;
    QLabel* lbDocRate = nullptr;
    QPushButton* btnPayTerm = nullptr;
    QPushButton* btnLinkMan = nullptr;
    QPushButton* btCustDoc = nullptr;
    QPushButton* btnJrnlMemo = nullptr;
    QPushButton* sbListForCustomer = nullptr;
    QPushButton* btnImportRow = nullptr;

private:
    void BuildHeader();
    void BindHeaderFields(platform::ClientDataSet& header);
    // The rate editor: shown for a foreign currency, writable when the
    // customer code is.
    void ShowRateEditor();
    // The form's handlers run one at a time (a handler's writes fire no other).
    bool m_handling = false;
    TSelAccountingForm* m_accountPicker = nullptr;
};
