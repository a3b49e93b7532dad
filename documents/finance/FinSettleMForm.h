#pragma once
// TFinSettleMForm: the entry form of the settlement documents of both
// sides on the money documents' form (TFinMoneyMForm): the sales receipt
// ("销售收款", 2302) and refund ("销售退款", 2303) of the receivables plug-in, the purchase
// payment ("采购付款", 2202) and refund ("采购退款", 2203) of the payables
// plug-in. The user names the partner, the account, the settlement
// method, the currency and the amount, picks the partner's open bills as
// lines, enters fees, and saves and approves; the data module
// (TFinGatheringDM and its kinds) does the arithmetic, the save checks and
// the posting.
//
// One form: what a document changes is a FormKind value (caption, module
// kind and partner side, toolbar captions, the header check's memo rule,
// the currency rule, the line kinds' texts, the leading line columns and
// where the header and footer editors sit); each plug-in names its kinds.
//
// Layout: a toolbar; a header of three columns of 275 px with spacers of
// (W − 847) / 2 on each side, and a strip of three columns under it; the
// tabs "内容" (the line grid, whole rows over a filler) and "汇总" (the line
// summary); a footer of three columns.
//
// Edit modes (the form base's tags): -1 never writable, 1 also on an
// approved document (contact, remark, the printed mark), 0 on a draft only.
//
// The header check before a save or approval: currency, number (trimmed),
// date (trimmed), settlement method, memo, amount, difference exactly 0
// ("结算差额必须等于零！"); the kind places the memo (after the method, after
// the amount or last) and says whether it is trimmed. The first failure
// focuses its editor and warns.

#include "documents/finance/FinGatheringDM.h"
#include "documents/finance/FinMoneyMForm.h"
#include "documents/finance/FinWriteOffDM.h"

#include <functional>
#include <vector>

class QGridLayout;
class QTabWidget;
class QVBoxLayout;
class TDefExplanationForm;
class TQXSpeedButton;

namespace platform::ui {
class ButtonEdit;
class CheckBox;
class CurrencyEdit;
class Grid;
class GridColumn;
class GridStyle;
class LookupComboBox;
class Memo;
class TextEdit;
} // namespace platform::ui

class TFinSettleMForm : public TFinMoneyMForm {
    Q_OBJECT
public:
    // The header and footer editors a kind places (each with its caption;
    // some with a companion beside it: the partner file button, the
    // contact's phone, the payment details button, the rate, the hand
    // numbering box, the voucher button, the fee button).
    enum class Slot {
        Partner, PartnerName, PartnerBalance, DocBank, DocBankNo, Account, AccountName, PayMethod, BizNum, Currency,
        DocDate, NumCa, DocNum, Office, Staff, Project, ShowOnly, Memo, Remark, NetTotal, FeeSum, PayMargin, DocTotal,
        DocBalance, ReTag
    };
    struct Place {
        Slot slot;
        QString caption;
    };
    using Column = std::vector<Place>;

    // What the settlement forms differ in: the module's kind (and with it
    // the partner side), caption, toolbar captions, the header check's
    // memo rule, the currency rule, the line kinds' texts, the leading
    // line columns and the placement of the header, the strip under it
    // and the footer (three columns each).
    struct FormKind {
        enum class MemoCheck { AfterMethod, AfterAmount, Last };
        QString objectName;
        QString caption;
        const TFinGatheringDM::SettleDocKind* module = nullptr;
        QString listButton;   // "客户付款": the partner's documents in the finder
        QString pickButton;   // "选择待收款": the open-bill picker
        MemoCheck memoCheck = MemoCheck::AfterMethod;
        bool memoTrimmed = false;               // a memo of blanks is empty
        bool currencyFreeWithoutAccount = false; // no account: the currency box is writable
        bool linePartnerWithHeader = false;     // the lines' partner picker only while the header's partner editor is writable
        QString dealCase;     // the text of line kind 11 ("应收款")
        QString advanceCase;  // of kind 12 ("预收款")
        QString officeList = QStringLiteral("SalSO");   // the shell's list of the office editor
        std::vector<const char*> lineOrder;     // the leading line columns; the rest follow in the table's order
        Column header[3];
        Column show[3];
        Column footer[3];
        // A write-off (its module a TFinWriteOffDM of this kind, made by
        // makeModule): the cases 11 … 23 of both sides, debit and credit
        // columns, the receivables' pick (pickButton) beside the payables'
        // (payablesButton), the write-off's header check.
        const TFinWriteOffDM::WriteOffKind* writeOff = nullptr;
        TFinWriteOffDM* (*makeModule)(QObject* owner) = nullptr;
        QString payablesButton;
        // The texts of the other side's cases 13 and 14 of a write-off.
        QString otherDealCase = QStringLiteral("应付款");
        QString otherAdvanceCase = QStringLiteral("预付款");
        // The customer side's receipt and refund; the receivable write-off.
        static const FormKind& Receipt();
        static const FormKind& Refund();
        static const FormKind& ReceivableWriteOff();
    };

    TFinSettleMForm(const FormKind& kind, QWidget* parent);
    ~TFinSettleMForm() override;

    const FormKind& Kind() const { return m_kind; }
    TFinGatheringDM& DM() const;

    // ---- overrides of the bill entry form
    // The object type, the base set-up, the number formats of the columns
    // and editors and the list sources.
    void PrepareModule(bool& canShow) override;
    // Numbering, voucher button, settle buttons, currency rule, pick button.
    void UpdateState() override;
    // The header check (see above).
    bool ValidateInput() override;
    void BuildItemColumns() override;

    // ---- operations, public for the toolbar and the tests
    // The first empty of settlement method, account, currency, number and
    // date gets the focus (no message): false; all present: true.
    bool CheckHeaderForLines() override;
    // "客户付款": this partner's documents in every state in the finder.
    void ListForPartner();
    // "选择待收款": the header gate, then the module's open-bill picker; a
    // write-off's two pickers (payable: "选择待应付款").
    void PickOpenBills();
    void PickOpenItems(bool payable);
    // The write-off module of a write-off form, else null.
    TFinWriteOffDM* WriteOffDM() const;
    // The fee button: an account ("请选择帐户！") and a currency
    // ("请选择币种！") first, then the module's fee dialog.
    void EditFees();
    void PickLineAccount();
    void LineAccountEntered(platform::Variant& value, QString& errorText, bool& error);
    void PickExplanation();
    // The currency box changed: rate box, formats of the amount editors,
    // then the module's currency change.
    void DocCurChanged();
    // The line display mode into the selector and the grid.
    void SetShowOnly(int mode);
    // "行状态" of a line state code.
    static QString LineStatusText(const QString& code);

    // ---- controls (beside the money forms' common ones)
    TQXSpeedButton* btnWaitDoc = nullptr;
    // A write-off's "选择待应收款" (btnWaitDoc is its "选择待应付款").
    TQXSpeedButton* btnForRec = nullptr;
    platform::ui::CheckBox* ckReTag = nullptr;
    QWidget* plBar = nullptr;
    TQXSpeedButton* btnForBill = nullptr;
    TQXSpeedButton* btnALL = nullptr;
    // The partner's code (named "ed" + the side's code field), name and
    // balance, the partner file button.
    platform::ui::ButtonEdit* edPartner = nullptr;
    platform::ui::TextEdit* edPartnerName = nullptr;
    TQXSpeedButton* btPartnerFile = nullptr;
    platform::ui::CurrencyEdit* edPartnerBalance = nullptr;
    platform::ui::TextEdit* edDocBank = nullptr;
    platform::ui::TextEdit* edDocBankNo = nullptr;
    platform::ui::LookupComboBox* edItShowOnly = nullptr;
    platform::ui::CurrencyEdit* edFeeSum = nullptr;
    TQXSpeedButton* btnFeeSum = nullptr;
    platform::ui::CurrencyEdit* edTaxSum = nullptr;
    platform::ui::CurrencyEdit* edDocBalance = nullptr;
    platform::ui::LookupComboBox* edTax = nullptr;
    // The office (sales office, purchase organisation) and the staff
    // (salesperson, buyer).
    platform::ui::LookupComboBox* edOffice = nullptr;
    platform::ui::LookupComboBox* edStaff = nullptr;
    QTabWidget* pcPage = nullptr;
    platform::ui::Grid* grdSum = nullptr;
    platform::ui::GridView* tvSum = nullptr;
    // The case list of the lines (Value, Desc): 11 应收款 … 23 利息.
    platform::ClientDataSet* cdsItCase = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar(QVBoxLayout* layout);
    void CreateEditors();
    // A strip of three columns with the kind's editors placed in it.
    void PlaceStrip(QVBoxLayout* layout, const char* row, const Column (&columns)[3]);
    QWidget* SlotEditor(Slot slot) const;
    QWidget* SlotCompanion(Slot slot) const;
    void BuildLines(QVBoxLayout* layout);
    void BindEditors();
    void HookLineFields();
    void LineButtonClicked(const QString& field, int column);
    void LineFocused();
    void ColumnFocused();
    void CaseChosen(const platform::Variant& value);
    // The panels of a three-column row: left, spacer, middle, spacer, right.
    QWidget* ThreeColumns(QVBoxLayout* layout, const char* row, QGridLayout* (&columns)[3]);
    void PlaceColumns();
    void ApplyCurrencyFormats(int digits, const QString& format);
    platform::ui::GridStyle* LineStyle(int row, const platform::ui::GridColumn* column);
    // Runs a value handler of the module for a typed text; a refusal is
    // raised with its text (the cell or editor keeps the text and shows it).
    static void RunHandler(const std::function<void(platform::Variant&, QString&, bool&)>& handler, const QVariant& typed);
    static void RunHandler(const std::function<void(platform::Variant&, QString&, bool&)>& handler, const QString& text);
    // An account row into the current line (its full name as the line's).
    void TakeLineAccount(const platform::ClientDataSet& row);
    // The lines' (or the summary's) texts: the partner's balance in the
    // session's amount format; the account cell shows the account's full
    // name while the column "科目名称" of the line grid is hidden.
    void ShowLineTexts(platform::ClientDataSet& ds);

    const FormKind& m_kind;
    std::vector<QWidget*> m_rowPanels;
    TDefExplanationForm* m_explanationPicker = nullptr;
    platform::ClientDataSet* m_public = nullptr;
    platform::ui::GridStyle* m_closedStyle = nullptr;
    platform::ui::GridStyle* m_partlyStyle = nullptr;
    bool m_caseEntering = false;
};
