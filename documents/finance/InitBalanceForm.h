#pragma once
// TInitBalanceForm: the entry form of the opening partner balances, one
// form for the opening receivable (8113) and the opening payable (3313), a
// one-table document form (documents/entry/BaseEntryForm.h) of header
// editors only on a TInitBalanceDM: the partner with its contact, the
// terms, the numbering, the currency and rate, the owed balance ("结欠"),
// the member's organisation editors, the account and the journal memo; the
// partner's list command lists the partner's documents and "批量导入"
// imports them from a workbook. The side (InitBalanceFormSide) names the
// captions and texts; the member adds its organisation editors, their
// handlers and required fields.

#include "documents/entry/BaseEntryForm.h"

#include <functional>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;
class TInitBalanceDM;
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

struct InitBalanceFormSide {
    const char* objectName;
    const char16_t* title;
    const char* listName;             // sbListForCustomer, sbListForSupplier
    const char16_t* listCaption;      // 客户应收, 供应商应付
    const char* partnerEditor;        // edCustCode, edSuppCode
    const char* partnerButton;        // btCustDoc, btSuppDoc
    const char16_t* partnerCaption;   // 客户, 供应商
    const char16_t* nameCaption;      // 客户名称, 供应商名称
    const char16_t* balanceHint;      // 预收款需输入负数结欠金额
    const char16_t* accountCaption;   // 应收帐户, 应付帐户
    const char16_t* referenceCaption; // 客户参考单号, 供应商参考单号
    const char16_t* listMissing;      // 需要选择客户！
    const char16_t* partnerMissing;   // 没有选择客户！
    const char16_t* accountMissing;   // 没有指定应收帐户！
};

class TInitBalanceForm : public TBaseEntryForm {
    Q_OBJECT
public:
    TInitBalanceForm(const InitBalanceFormSide& side, QWidget* parent);
    ~TInitBalanceForm() override;

    TInitBalanceDM& BalanceModule() const;

    void PrepareModule(bool& canShow) override;
    void UpdateState() override;
    // The required fields in order (currency, partner, document type, the
    // member's, number, date, balance, account); the first missing one is
    // focused and named in an information box.
    bool CheckRequiredFields() override;
    // The partner's opening documents in the finder.
    void ListForPartner();
    // The account's picker (leaf accounts with the side's check item).
    void PickAccount();

    platform::ui::ButtonEdit* edPartnerCode = nullptr;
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
    platform::ui::ButtonEdit* edAcctCode = nullptr;
    platform::ui::TextEdit* edAcctName = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    platform::ui::TextEdit* edJrnlMemo = nullptr;
    platform::ui::CheckBox* cbPrinted = nullptr;
    QLabel* lbDocRate = nullptr;
    QPushButton* btnPayTerm = nullptr;
    QPushButton* btnLinkMan = nullptr;
    QPushButton* btPartnerDoc = nullptr;
    QPushButton* btnJrnlMemo = nullptr;
    QPushButton* sbListForPartner = nullptr;
    QPushButton* btnImportRow = nullptr;

protected:
    struct RequiredField {
        bool missing;
        QWidget* focus;
        const char* message;
    };
    // Builds the editors; call once from the member's constructor after
    // its data module is made.
    void BuildFrame();
    // The member's organisation editors, placed after the balance.
    virtual void BuildOrganisation() = 0;
    // The member's handlers of its organisation fields.
    virtual void BindOrganisation(platform::ClientDataSet& header) { (void)header; }
    // The member's required fields after the document type.
    virtual std::vector<RequiredField> OrganisationFields() = 0;

    // Placing editors on the header's grid, three to a row.
    QLabel* Place(const QString& caption, QWidget* editor, QWidget* extra = nullptr);
    platform::ui::TextEdit* Text(const char* name, const char* field);
    platform::ui::LookupComboBox* Lookup(const char* name, const char* field);
    static void BindList(platform::ui::LookupComboBox* edit, platform::ClientDataSet* list, const char* key,
                         const char* shown);
    static platform::ClientDataSet* ListOf(const char* name);
    // A field's change runs the rule once (not while loading or handling).
    void OnChanged(platform::ClientDataSet& header, const char* name, std::function<void(const platform::Field&)> rule);
    bool Blank(const char* field) const;

private:
    void BindHeaderFields(platform::ClientDataSet& header);
    // The rate editor: shown for a foreign currency, writable when the
    // partner code is.
    void ShowRateEditor();
    InitBalanceFormSide m_side;
    QGridLayout* m_grid = nullptr;
    int m_row = 0;
    int m_col = 0;
    // The form's handlers run one at a time (a handler's writes fire no other).
    bool m_handling = false;
    TSelAccountingForm* m_accountPicker = nullptr;
};
