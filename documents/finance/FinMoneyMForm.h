#pragma once
// TFinMoneyMForm: what the money documents' entry forms share, the cash
// bills (TFinCashbookMForm) and the settlements (TFinSettleMForm), on the
// bill entry form: the editors both show (bank or cash account, amount,
// settlement method, currency and rate, date and numbering, contact,
// project, memo, remark, sums, the line grid), the header account typed or
// picked, the currency box's rule, the numbering editors, the common
// editors' bindings and list sources, the header checks' first failure and
// the gate of the lines. Each form builds and places the editors itself
// and keeps its own partner, lines and currency change.
//
// A form names two rules: whether the account picker offers leaf accounts
// only, and whether the currency box is writable while no account is
// chosen.

#include "documents/entry/BillEntryForm.h"

#include <QString>

#include <span>
#include <utility>
#include <vector>

class QLabel;
class TFinMoneyDM;
class TQXSpeedButton;
class TSelAccountingForm;

namespace platform::ui {
class ButtonEdit;
class CheckBox;
class CurrencyEdit;
class DateEdit;
class Grid;
class GridView;
class LookupComboBox;
class Memo;
class TextEdit;
} // namespace platform::ui

class TFinMoneyMForm : public TBillEntryForm {
    Q_OBJECT
public:
    ~TFinMoneyMForm() override;

    // The header check (ValidateInput), for the toolbar and the tests.
    bool CheckHeader() { return ValidateInput(); }
    // The lines' gate: the first empty header field the lines need gets
    // the focus (no message): false; all present: true.
    virtual bool CheckHeaderForLines() = 0;
    // The account picker (a leaf only where the form says so); the chosen
    // account into the header.
    void PickAccount();
    // A typed header account: empty clears the account; else the account
    // found by the text ("输入会计科目不存在" when none).
    void AccountEntered(platform::Variant& value, QString& errorText, bool& error);
    // The currency box is writable only for an "ALLCUR" account (or, where
    // the form says so, no account) on an editable date.
    void UpdateCurrencyEditable();
    // Category shown for automatic numbering; number writable only for a
    // hand-written number on a new document.
    void SetNumberEditable(bool automatic);
    // "手工编号" clicked: the numbering editors, the focus on the number,
    // the category's number again.
    void HandNumberClicked();

    // ---- the editors both forms show
    TQXSpeedButton* sbListForDept = nullptr;
    platform::ui::LookupComboBox* edLinkMan = nullptr;
    platform::ui::TextEdit* edLinkPhone = nullptr;
    platform::ui::LookupComboBox* edProject = nullptr;
    platform::ui::ButtonEdit* edAcctCode = nullptr;
    platform::ui::TextEdit* edAcctName = nullptr;
    platform::ui::CurrencyEdit* edDocTotal = nullptr;
    platform::ui::LookupComboBox* edPayMethod = nullptr;
    TQXSpeedButton* btnPayMethod = nullptr;
    platform::ui::TextEdit* edDocNum = nullptr;
    platform::ui::CheckBox* cbHandWrtten = nullptr;
    QLabel* lbNumCa = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    platform::ui::DateEdit* edDocDate = nullptr;
    platform::ui::LookupComboBox* edDocCur = nullptr;
    platform::ui::CurrencyEdit* edDocRate = nullptr;
    platform::ui::Memo* edRemark = nullptr;
    platform::ui::TextEdit* edJrnlMemo = nullptr;
    TQXSpeedButton* btnJrnlMemo = nullptr;
    platform::ui::TextEdit* edBizNum = nullptr;
    platform::ui::CheckBox* cbPrinted = nullptr;
    platform::ui::CurrencyEdit* edNetTotal = nullptr;
    platform::ui::CurrencyEdit* edPayMargin = nullptr;
    platform::ui::Grid* grdItem = nullptr;
    platform::ui::GridView* tvItem = nullptr;
    QLabel* lbFiller = nullptr;

protected:
    TFinMoneyMForm(QWidget* parent, bool leafAccountsOnly, bool currencyFreeWithoutAccount);

    TFinMoneyDM& Money() const;
    TSelAccountingForm* AccountPicker();
    // The account row (AcctID, AcctCode, AcctName, CurrCode) into the
    // header; an account with its own currency sets the document's.
    void TakeHeaderAccount(const platform::ClientDataSet& row);
    // The account editor (typed codes to AccountEntered) and the rate
    // editor (a refused rate raises the module's text), made on parent.
    platform::ui::ButtonEdit* MakeAccountEditor(QWidget* parent);
    platform::ui::CurrencyEdit* MakeRateEditor(QWidget* parent);
    // The amount editor (typed amounts to the module's DocTotalEntered),
    // watched by the form's event filter (a double-click fills it).
    platform::ui::CurrencyEdit* MakeAmountEditor(QWidget* parent);
    // The line grid (grdItem, its view tvItem over the module's lines, keyed
    // by DocIt, editable with the header) on parent.
    void MakeLineGrid(QWidget* parent);
    // The common editors' buttons and changes to the module.
    void BindMoneyEditors();
    // The lists of the numbering, contact, currency, project and method
    // boxes.
    void BindMoneyLists();
    // After the base's state: numbering, voucher button, currency rule,
    // the rate box for a foreign currency.
    void UpdateMoneyState();
    // The header checks in order: the first failure focuses its editor and
    // warns (false); none: true.
    struct HeaderCheck {
        bool failed;
        QWidget* editor;
        QString text;
    };
    bool PassesChecks(std::span<const HeaderCheck> checks);
    // The gate of the lines: the first of the header fields whose trimmed
    // text is empty gets the focus (false); all present: true.
    bool FirstEmptyFocused(std::span<const std::pair<const char*, QWidget*>> fields);
    // The finder with condition, the header posted first.
    void FindDocuments(const QString& condition);
    // The event filter's steps both forms take: the line grid's focus
    // refused while the header lacks what the lines need (true), and a
    // double-click on the writable amount filling it from the lines (true).
    bool LinesRefused(QObject* watched, QEvent* event);
    bool AmountDoubleClicked(QObject* watched, QEvent* event);
    // A column other than focusField chosen on a line whose keyField is
    // not above 0: the focus goes back to focusField.
    void KeepLineColumn(const char* focusField, const char* keyField);

    std::vector<QWidget*> m_spacers;
    bool m_curChanging = false;
    bool m_lineFocusing = false;
    int m_lineRecNo = 0;

private:
    const bool m_leafAccountsOnly;
    const bool m_currencyFreeWithoutAccount;
    TSelAccountingForm* m_accountPicker = nullptr;
};
