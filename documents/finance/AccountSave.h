#pragma once
// Saving one account of the chart: the checks that stop a save before
// anything is sent (unique code, a leaf parent that is still unused), then,
// in one server transaction, the new account's id, the derived fields, the
// level codes of the chart (ApplyLevelCodes), the chart's changes as one
// delta and the statement-link codes of the account's subtree. A failure
// inside the transaction rolls it back, drops the chart's pending changes
// and leaves a new account unsaved (AcctID -1, no level code), so the user
// can correct the entries and save again.

#include "documents/finance/AccountLevelCodes.h"

#include <QString>
#include <stdexcept>

namespace platform {
class ClientDataSet;
}

namespace finance {

// A save stopped before the transaction: the message for the warning box
// and the editor that gets the focus.
class AccountSaveRefused : public std::runtime_error {
public:
    enum class Focus { Code, Parent };
    AccountSaveRefused(Focus focus, const QString& message);
    Focus Where() const { return m_focus; }
    QString Message() const { return m_message; }

private:
    Focus m_focus;
    QString m_message;
};

// A save that failed inside the transaction (rolled back).
class AccountSaveFailed : public std::runtime_error {
public:
    explicit AccountSaveFailed(const QString& message);
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// What the editor remembered when it loaded the account (empty and 0 for a
// new one) and where the user placed it.
struct AccountSaveContext {
    QString loadedLevelCode;
    QString loadedPLevelCode;
    QString loadedAcctCode;
    QString loadedPrefix;   // the children's name prefix as loaded
    int loadedLevels = 0;
    int loadedParentID = 0;
    // The new parent's LevelCode (a class root for a first-level account).
    QString pLevelCode;
    // Index into PositionEntries(...) of the entry the account goes after;
    // -1 for the first place.
    int afterEntry = -1;
    // The parent picker's text, named when a used leaf parent is refused.
    QString parentText;
};

// Whether an account is used by a voucher line, a cash or bank account, a
// template line or a ledger balance (asked in that order, one row each);
// acctID 0 or less is unused.
bool IsAccountUnused(int acctID);

// Saves the posted current row of account (provider QX_DMAccounting, one
// row; its AcctID -1 for a new account) into chart (the whole chart on the
// same provider, as loaded at this show). Throws AccountSaveRefused before
// anything is sent, AccountSaveFailed after a rollback. On success the
// account row holds its id, FullName, LevelCode and PLevelCode, both change
// logs are merged, and the account's AcctID is returned.
int SaveAccount(platform::ClientDataSet& account, platform::ClientDataSet& chart, const AccountSaveContext& context);

// The refusal of deleting an account's subtree (levelCode its LevelCode):
// "已经存在“" + fullName + the ending of the first use found in the order of
// FinanceQueries.h (AccountReferencesProbe, AccountSubtreeProbes); empty
// when nothing uses the subtree.
QString AccountSubtreeInUse(const QString& levelCode, const QString& fullName);

// Deletes the account acctID of chart (the whole chart on QX_DMAccounting)
// with its subtree, in one server transaction: the in-use probes run again
// first, then RemoveSubtree renumbers the remaining siblings and their
// subtrees and makes a parent left without children a leaf, and the chart's
// delta is applied (where-all: a chart another user changed fails whole).
// On success the change log is merged; on any failure the transaction is
// rolled back, the chart's changes cancelled and AccountSaveFailed thrown
// with the reason. The chart's filter is off afterwards.
void DeleteAccountSubtree(platform::ClientDataSet& chart, int acctID);

} // namespace finance
