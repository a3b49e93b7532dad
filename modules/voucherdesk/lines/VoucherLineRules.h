#pragma once
// The line rules of GL vouchers and voucher templates: one engine that both
// data modules run on the current row of their cdsItem. It covers the
// account typed or picked into a line (with its currency rule, the check
// items it keeps and the line description) and the amounts of a line in
// two currencies (recalculation, typed debit, credit, line-currency
// amount, quantity, price, rate and currency, balancing against the other
// lines). What the two modules do differently is in Options; the guards,
// warnings and follow-ups around a rule stay with the module.
//
// Money: every value is read as an exact decimal (PartLineRules::Exact) and
// written rounded once, half away from zero: base amounts to CURDIGIT,
// line-currency amounts to the line's DeciDigit, prices to
// Options::priceDigits (or DeciDigit), derived quantities to QUANTITIES.
// Sums over lines stay exact until they are rounded.

#include "client/OfficeCodes.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class TAccEntryDM;
class TSelAccountingForm;

class VoucherLineRules {
public:
    // A guard flag cleared for a scope and set again at its end, also when
    // the scope ends with a failure (the field handlers of a typed entry).
    struct ClearedUntilEnd {
        explicit ClearedUntilEnd(bool& flag) : m_flag(flag) { flag = false; }
        ~ClearedUntilEnd() { m_flag = true; }
        ClearedUntilEnd(const ClearedUntilEnd&) = delete;
        ClearedUntilEnd& operator=(const ClearedUntilEnd&) = delete;
        bool& m_flag;
    };

    struct Options {
        // Decimals of a unit price; negative: the line currency's DeciDigit.
        int priceDigits = 6;
        // A line left without a line-currency amount shows its base amount
        // as one, and ItDC names the side.
        bool baseAmountAsLineAmount = true;
        // A line-currency amount from quantity x price is rounded to the
        // line's decimals (else kept exact).
        bool roundFactorProduct = true;
        // A bank account brings the header's DocDate into an empty PayDate.
        bool bankPayDateFromDocDate = true;
    };

    VoucherLineRules(TAccEntryDM& dm, const Options& options);

    // ---- field access on the current line
    platform::Decimal Get(const char* field) const;
    void Put(const char* field, const platform::Decimal& value);
    void PutOrNull(const char* field, const platform::Decimal& value);
    void Clear(const char* field);
    void EnsureLineEdit();
    static int AmountDigits();
    int LineDigits() const;
    static int QtyDigits();
    int PriceDigits() const;
    // A typed value as an exact decimal; nullopt for an empty value or a
    // text that is no number.
    static std::optional<platform::Decimal> TypedNumber(const platform::Variant& value);

    // ---- amounts
    // The line's missing amounts from the entered ones (one side, the
    // line-currency amount on the base amount's side, Qty with the sign of
    // ItTotalFC, Price positive; zeros stored as null).
    void Recalc();
    // Price := |ItTotalFC / Qty|, null when 0; nothing without Qty.
    void PriceFromTotal();
    // After ItTotalFC changed: the price from the quantity, else the
    // quantity from the price.
    void FollowQtyOrPrice();
    // A typed debit (debit true) or credit: an empty value, or any value
    // while the other side is filled, empties the side.
    void EnterAmount(bool debit, const std::optional<platform::Decimal>& amount);
    // A typed quantity (qty true) or price; true when the line's amounts
    // were recomputed.
    bool EnterFactor(bool qty, const platform::Variant& value);
    // A typed line-currency amount; false when the line kept its base
    // amount (0 on a foreign-currency line) without a recalculation.
    bool EnterLineAmount(const platform::Variant& value);
    // The line's rate (empty: 1).
    void ChangeRate(const platform::Variant& value);
    // The line's currency; cdsPublic holds the currency's row. false (the
    // line stays) for a currency the shell has no rate of.
    bool ChangeCurrency(const QString& currCode);
    // The debit and credit sums of the real lines except the current one;
    // the cursor returns to the current line.
    void OtherLineSums(platform::Decimal& debit, platform::Decimal& credit);
    // Writes the balancing amount (side "D", "C" or empty for automatic)
    // from the other lines' sums; false when both sums are 0 (no change).
    bool WriteBalance(const QString& side, const platform::Decimal& debit, const platform::Decimal& credit);
    // Balances the current line against the other lines with the line
    // events paused: the sums, proceed (when given; false stops without a
    // change), WriteBalance. With refresh the line controls are off
    // meanwhile and the cursor returns to the line (the first line when it
    // lies outside the lines), then the grid's editability is set again.
    void Balance(const QString& side, bool refresh,
                 const std::function<bool(const platform::Decimal& debit, const platform::Decimal& credit)>& proceed);

    // ---- accounts
    // The command of a typed account look-up: leaf accounts whose code or
    // help code begins with the text or whose full name contains it,
    // lowest code first (see OpenTypedLookup).
    static QString AccountSearchCommand(const QString& text);
    // Opens cdsPublic on the first such account; false when none.
    bool FindAccount(const QString& text);
    // A typed account text: the found account (cdsPublic) goes to apply
    // unless it is the line's own; Scrolling is cleared after a miss and
    // after apply.
    enum class TypedAccount { NotFound, Own, Applied };
    TypedAccount EnterAccountText(const QString& text, const std::function<void(platform::ClientDataSet&)>& apply);
    // One test of a typed look-up: the field begins with the text, or
    // contains it.
    struct TextTest {
        const char* field;
        bool contains;
    };
    // The command "TOP 1 WHERE <fixed> AND (tests joined by OR) <order>".
    // The text enters as quoted literals (quotes doubled); its own "%" and
    // "_" are matched literally: they go to the server as the one-character
    // wildcard and, without TOP 1, the rows are then tested on the client.
    static QString TypedLookupCommand(const QString& fixedCondition, const QList<TextTest>& tests, const QString& text,
                                      const QString& order);
    // Opens ds on the provider with that command and leaves it on the
    // first row that matches the text literally; false when none does.
    static bool OpenTypedLookup(platform::ClientDataSet& ds, const QString& provider, const QString& fixedCondition,
                                const QList<TextTest>& tests, const QString& text, const QString& order);
    // The account into the current line unless it is the line's own: a row
    // without an account becomes a line first (TAccEntryDM::CommitNewLine
    // with the line events paused and *appending set meanwhile, when
    // given), then ApplyAccount. FieldGuard is off meanwhile and restored,
    // Scrolling cleared after. false: the line's own account, nothing done.
    bool TakeAccount(const platform::ClientDataSet& account, bool* appending = nullptr);
    // The account's fields into the current line (in edit state): the
    // account columns, the payment and quantity columns it allows, the
    // currency rule, the check items its format keeps, the description and
    // the recalculated amounts; the price then follows the new
    // line-currency amount.
    void ApplyAccount(const platform::ClientDataSet& account);
    // The line in the system currency, its line-currency amounts equal to
    // its base amounts.
    void MakeSystemCurrencyLine();
    // Empties the account columns of the current line.
    void ClearLineAccount();
    // The check-item groups whose marker the format lacks become empty.
    void ClearCheckItemsNotIn(const QString& acItemFormat);
    // The description of a line: with includeCode the account code and name
    // and each check item's code and name, else the account name and the
    // items' names.
    static QString LineDescription(const platform::ClientDataSet& line, bool includeCode);
    // The code an office of the line (SOCode, POCode) is described by: the
    // department its shell-list row names, else its own code.
    static QString OfficeCode(const OfficeCodes::OfficeList& list, const QString& code);
    // ItDesc from the account and the check items (IncludeAcctCode of the
    // account set decides the form); the line is posted.
    void BuildLineDescription();
    // The project of the line by its key (cdsProject): found, its key, code
    // and title; else the three empty.
    void SetProject(platform::ClientDataSet& projects, const QString& project);
    // An organisation code and name (empty code: both empty).
    void SetCodeAndName(const char* codeField, const char* nameField, const QString& code, const QString& name);

    // ---- picked accounts
    // target's current row becomes a copy of source's: the first use gives
    // target the source's field definitions; it keeps exactly one row.
    static void KeepOneRowCopy(const platform::ClientDataSet& source, platform::ClientDataSet& target);
    // Each picked account (AcctID in accounts) that takes entries is copied
    // into copy and given to apply, then the line is posted and the cursor
    // goes to the entry row after the last line; unknown and parent
    // accounts are skipped. The cursor returns to the starting line and
    // the line controls are on again also on failure.
    void TakePickedAccounts(platform::ClientDataSet& accounts, const QList<int>& acctIDs, platform::ClientDataSet& copy,
                            const std::function<void(platform::ClientDataSet&)>& apply);

    // Shows the multi-select account picker (run, or its exec when run is
    // unset); the AcctIDs of the chosen rows, none on Cancel.
    static QList<int> PickedAccountIDs(TSelAccountingForm& picker, const std::function<int(TSelAccountingForm&)>& run);

    // ---- entry aids
    // How a module copies the line above onto its entry row (the rules'
    // Options decide the price decimals after a balancing).
    struct PriorLineCopy {
        QString options;                 // the entry options (CAcctEnterOption)
        platform::ClientDataSet* copy = nullptr;   // the module's one-row copy (cdsCopy)
        std::function<void()> balance;   // balances the entry row (no side, no refresh)
        std::function<void()> recalc;    // the module's line recalculation
        std::function<void()> describe;  // the module's line description
        // The prior line's ItGroupIndex comes along whenever anything does.
        bool copyGroupIndex = false;
        // A rate that is not positive divides a balanced amount as 1 (else
        // the line-currency amount becomes 0).
        bool nonPositiveRateAsOne = false;
        // Decimals of the price after base amounts were copied without
        // line-currency amounts; negative: the rules' price decimals.
        int basePriceDigits = -1;
    };
    // The entry row after the last line (record LineCount + 1, not the
    // first) takes what the options name from the line above (1
    // explanation, 2 account, 3 check items, 4 to 6 settlement, 7 quantity,
    // 8 line-currency amounts, 9 base amounts, 10 currency and rate; 21
    // balances it first). Nothing is written unless something is to be
    // copied. The line controls are off meanwhile, also on failure; the
    // module's guards are its own. true when the row was written.
    bool CopyPriorLine(const PriorLineCopy& how);
    // The check-item columns that come along with option 3.
    static QStringList CarriedCheckItems();
    // A typed explanation of the current line: empty on line 1 is refused
    // ("必须输入记账凭证第一行的摘要信息。"); line 1's text also goes into the
    // header's headerField; a text on a row without account makes it an
    // explanation line (ItAcctID -1), clearing an explanation line deletes
    // it; ".." and "//" take the explanation of the line above and of line
    // 1 when that has one (value then holds it). pauseLineEvents clears
    // the line events while the other line is read.
    void EnterExplanation(platform::Variant& value, QString& errorText, bool& error, const char* headerField,
                          bool pauseLineEvents);

    // ---- the local lists both modules keep
    // The offsetting accounts (DocIt, AcctID, ItDesc, AcctCode, AcctName,
    // AcctDesc; index DocIt), created empty.
    static void DefineOffsettingList(platform::ClientDataSet& ds);
    // One voucher-word rule's codes (BeginAcctCode, EndAcctCode).
    static void DefineWordRuleList(platform::ClientDataSet& ds);

    // The lists a voucher and a template both keep: on the application
    // server, the cost rules (QX_FINCostRules) and check classes
    // (QX_FINBaseACheckClass), both opened here, the projects
    // (QX_BMListProject) and the number series (QX_DMPZZ by NumCa); locally
    // the offsetting and the voucher-word rule lists. A module opens its own
    // lists after these.
    struct SharedLists {
        platform::ClientDataSet& costRules;
        platform::ClientDataSet& aCheck;
        platform::ClientDataSet& project;
        platform::ClientDataSet& pzz;
        platform::ClientDataSet& offsetting;
        platform::ClientDataSet& wordRules;
    };
    static void SetUpSharedLists(const SharedLists& lists);

private:
    TAccEntryDM& m_dm;
    Options m_options;
};
