#pragma once
// The command texts and SQL the chart-of-accounts and check-item dialogs
// send: typed texts enter only as quoted literals (embedded quotes doubled),
// ids as whole numbers.

#include <QList>
#include <QString>
#include <QStringList>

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

// The in-use tests of an account's subtree (every row whose account's
// LevelCode begins with levelCode). Their warnings, in the order they are
// asked: voucher lines, cash and bank accounts, template lines, ledger
// balances, the posting-account settings, document types' accounts,
// check-item openings, payable documents (headers and lines) and
// customers' and suppliers' default accounts. The voucher lines and the
// last five are one read of QX_FINAcctReferences (the least RefKind found
// names the use, AccountReferenceEnding); the other three are probes of
// their own providers (AccountSubtreeProbes). ending: the text after the
// account's full name in the refusal "已经存在“<full name>" + ending.
struct SubtreeProbe {
    UsageProbe probe;
    QString ending;
};
QList<SubtreeProbe> AccountSubtreeProbes(const QString& levelCode);
UsageProbe AccountReferencesProbe(const QString& levelCode);
// The ending of a RefKind of QX_FINAcctReferences (0 voucher lines, 1 to 5).
QString AccountReferenceEnding(int refKind);

// The statement-template account links of a saved account and its subtree
// take the accounts' current codes.
QString StatementLinksStatement(const QString& levelCode);

// Whether a saved check item is used, asked in this order: a voucher
// line's slots DefRef1 to DefRef8 name it (QX_FINVoucherItemRefs), a
// check-item opening or a payable document line does
// (QX_FINACheckItemReferences), or, for a
// cash-flow item (type 0), a cash-flow split row as main or supplementary
// item.
QList<UsageProbe> CheckItemUsageProbes(int aCheckID, int dacvID);

// Items in a category or its subtree (provider QX_FINBaseACheckItem).
UsageProbe CategoryUsageProbe(const QString& dacvLevelCode);

// Items of a type in one category (the parent-still-free check).
UsageProbe CategoryItemsProbe(int aCheckID, int dacvLevel);

// Categories other than dacvLevel with the code, of any type (provider
// QX_FINBaseACheckLevels).
QString SameCategoryCodeCondition(const QString& classCode, int dacvLevel);

// Categories of types other than aCheckID that have one of the codes (the
// check of descendants' codes a code change rewrites).
QString CategoryCodesElsewhereCondition(const QStringList& classCodes, int aCheckID);

} // namespace finance
