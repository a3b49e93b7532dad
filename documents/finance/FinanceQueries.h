#pragma once
// The command texts and SQL the chart-of-accounts and check-item dialogs
// send: typed texts enter only as quoted literals (embedded quotes doubled),
// ids as whole numbers.

#include <QList>
#include <QString>

namespace finance {

// 'text' with every embedded quote doubled (the shell's quoting).
QString SqlText(const QString& text);

// One in-use probe: a provider and its command text (at most one row).
struct UsageProbe {
    QString provider;
    QString commandText;
};

// Accounts other than acctID with the code (the unique-code check of a save;
// provider QX_DMAccounting).
QString SameAccountCodeCondition(const QString& acctCode, int acctID);

// Whether an account is used, in the order they are asked: voucher lines,
// cash and bank accounts, template lines, ledger balances.
QList<UsageProbe> AccountUsageProbes(int acctID);

// The statement-template account links of a saved account and its subtree
// take the accounts' current codes.
QString StatementLinksStatement(const QString& levelCode);

// Whether a saved check item is used: a voucher line's slots DefRef1 to
// DefRef8 name it, or, for a cash-flow item (type 0), a cash-flow split row
// as main or supplementary item.
UsageProbe CheckItemUsageProbe(int aCheckID, int dacvID);

// Items in a category or its subtree (provider QX_FINBaseACheckItem).
UsageProbe CategoryUsageProbe(const QString& dacvLevelCode);

// Items of a type in one category (the parent-still-free check).
UsageProbe CategoryItemsProbe(int aCheckID, int dacvLevel);

// Categories other than dacvLevel with the code, of any type (provider
// QX_FINBaseACheckLevels).
QString SameCategoryCodeCondition(const QString& classCode, int dacvLevel);

} // namespace finance
