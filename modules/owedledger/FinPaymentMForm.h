#pragma once
// TFinPaymentMForm ("采购付款", 2202) and TFinPayrefMForm ("采购退款", 2203):
// the entry forms of purchase payments and refunds on the bill entry form,
// one design whose FormSide names what the refund changes (class, caption,
// object type, data module, finder, toolbar and footer captions and the
// order of the line columns). The form binds its editors to the data
// module (TFinPaymentDM / TFinPayrefDM), hands every edit to it and keeps
// no document data of its own.
//
// The header check runs in this order, each failure focusing its editor:
// currency, number (trimmed), date, payment method, paid amount, memo, and
// a settlement difference "差额" other than 0 (focus on the paid amount).
// The currency editor is locked while the paying account has a currency of
// its own (not "ALLCUR") or the document cannot be edited. With hand
// numbering on, the category list is hidden and the number is editable in
// edit mode 3 only. Picking open items first needs payment method,
// account, currency, number and date (the first empty one takes the
// focus, without a message). Line states show as "草稿", "未冲销", "部分冲销",
// "已关闭"; closed lines are grey, partly settled ones in the active caption
// colour. Blank rows below the last line cannot be entered.

#include "documents/entry/BillEntryForm.h"
#include "platform/data/ClientDataSet.h"

#include <functional>
#include <vector>

class QGridLayout;
class QLabel;
class QTabWidget;
class TFinGatheringDM;
class TQXSpeedButton;
class TSelAccountingForm;

namespace platform::ui {
class CheckBox;
class CurrencyEdit;
class DateEdit;
class Grid;
class GridStyle;
class GridView;
class LookupComboBox;
class TextEdit;
class ButtonEdit;
} // namespace platform::ui

class TFinPaymentMForm : public TBillEntryForm {
    Q_OBJECT
public:
    // What the refund form does differently.
    struct FormSide {
        const char* objectName;
        QString caption;
        int objType;
        std::function<TFinGatheringDM*(TBillEntryForm* owner)> makeModule;
        std::function<TDocFindForm*(QWidget* owner)> makeFinder;
        QString listButton;   // "供应商付款"
        QString pickButton;   // "选择待付款"
        QString feeCaption;   // "冲销费用"
        QString paidCaption;  // "实付金额"
        std::vector<const char*> lineOrder;   // the leading line columns
        static const FormSide& Payment();
        static const FormSide& Refund();
    };

    explicit TFinPaymentMForm(QWidget* parent = nullptr);

    TFinGatheringDM& PayDM() const;
    const FormSide& Side() const { return m_side; }

    void PrepareModule(bool& canShow) override;
    void UpdateState() override;
    bool ValidateInput() override;
    void BuildItemColumns() override;

    // ---- commands of the form (Part's steps)
    void ListSupplierDocuments();   // "供应商付款"
    void PickOpenItems();           // "选择待付款"
    void EnterFees();               // the fee button
    void HandNumberClicked();       // "手工编号"
    void ApplyCurrencyLock();
    void PickHeaderAccount();
    void PickLineAccount();
    void PickExplanation();
    // The line state's display text.
    static QString StateText(const QString& state);

    // ---- controls
    TQXSpeedButton* sbListForDept = nullptr;
    TQXSpeedButton* btnWaitDoc = nullptr;
    platform::ui::ButtonEdit* edSuppCode = nullptr;
    platform::ui::CurrencyEdit* edSDocBalance = nullptr;
    platform::ui::TextEdit* edDocSuppName = nullptr;
    platform::ui::TextEdit* edJrnlMemo = nullptr;
    TQXSpeedButton* btnVoucher = nullptr;
    platform::ui::LookupComboBox* edProject = nullptr;
    platform::ui::LookupComboBox* edPayMethod = nullptr;
    platform::ui::TextEdit* edBizNum = nullptr;
    platform::ui::ButtonEdit* edAcctCode = nullptr;
    platform::ui::TextEdit* edAcctName = nullptr;
    platform::ui::TextEdit* edDocNum = nullptr;
    platform::ui::CheckBox* cbHandWrtten = nullptr;
    QLabel* lbNumCa = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    platform::ui::DateEdit* edDocDate = nullptr;
    platform::ui::LookupComboBox* edDocCur = nullptr;
    platform::ui::CurrencyEdit* edDocRate = nullptr;
    platform::ui::TextEdit* edDocBank = nullptr;
    platform::ui::TextEdit* edDocBankNo = nullptr;
    platform::ui::LookupComboBox* edItShowOnly = nullptr;
    platform::ui::CurrencyEdit* edNetTotalFC = nullptr;
    platform::ui::CurrencyEdit* edFeeSumFC = nullptr;
    TQXSpeedButton* btnFee = nullptr;
    platform::ui::CurrencyEdit* edDocTotalFC = nullptr;
    platform::ui::CurrencyEdit* edPayMarginFC = nullptr;
    platform::ui::LookupComboBox* edPOCode = nullptr;
    platform::ui::LookupComboBox* edBuyer = nullptr;
    platform::ui::CurrencyEdit* edDocBalanceFC = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    QTabWidget* pcItems = nullptr;
    platform::ui::Grid* grdItem = nullptr;
    platform::ui::GridView* tvItem = nullptr;
    QLabel* lbFiller = nullptr;
    platform::ui::Grid* grdSum = nullptr;
    platform::ui::GridView* tvSum = nullptr;

protected:
    TFinPaymentMForm(const FormSide& side, QWidget* parent);
    void resizeEvent(class QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void BuildHeader(class QVBoxLayout* layout);
    void BuildLines(class QVBoxLayout* layout);
    void BuildFooter(class QVBoxLayout* layout);
    void HookLineFields();
    void BindLists();
    void CurrencyChosen();
    void ApplyNumbering();
    void FitGridRows();
    void LineFocused();
    bool FocusFirstEmpty(bool lines);
    void CopyAccount(bool line);

    const FormSide& m_side;
    // The line kinds of the kind column: Value and Desc.
    platform::ClientDataSet m_itCase{QStringLiteral("cdsItCase")};
    platform::ui::GridStyle* m_closedStyle = nullptr;
    platform::ui::GridStyle* m_partlyStyle = nullptr;
    TSelAccountingForm* m_accountPicker = nullptr;
    QWidget* m_explanationPicker = nullptr;
    bool m_lineFocusing = false;
    int m_lineRecNo = 0;
};

class TFinPayrefMForm : public TFinPaymentMForm {
    Q_OBJECT
public:
    explicit TFinPayrefMForm(QWidget* parent = nullptr) : TFinPaymentMForm(FormSide::Refund(), parent) {}
};
