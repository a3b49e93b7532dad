/*
 * Keeps the chart of accounts' tree codes dense and ordered when an account is saved or removed.
 * ApplyLevelCodes computes the target code, rewrites descendants' account codes, sets the moving
 * subtree aside, closes the gap it leaves, opens one at the target, and then puts the subtree back
 * and passes on names and leaf flags. RemoveSubtree does just the gap closing. Both edit a working
 * list and assign it to the caller's chart at the end, marking rows that differ. Subtrees are
 * found by text prefix, so each step depends on which codes the earlier steps have already
 * rewritten.
 */
#include "documents/finance/AccountLevelCodes.h"

#include "framework/common/levels/LevelCodes.h"

#include <algorithm>

namespace finance {

namespace {

// The chart's code and full-name rule: its root differs by account type,
// its width and full-name rules do not.
const LevelCodeRule& Codes()
{
    // Built once, on first use. The 0 only fills in a root, so take roots from ClassRoot and never
    // from this rule.
    static const LevelCodeRule rule = LevelCodeRule::Chart(0);
    return rule;
}

bool SameRow(const ChartAccount& a, const ChartAccount& b)
{
    // The changed flag is left out because this comparison is what decides it. A field added to
    // ChartAccount must be added here too, or a change in it alone goes unmarked.
    return a.acctID == b.acctID && a.acctCode == b.acctCode && a.acctName == b.acctName && a.fullName == b.fullName &&
           a.levelCode == b.levelCode && a.pLevelCode == b.pLevelCode && a.acctType == b.acctType &&
           a.levels == b.levels && a.inFull == b.inFull && a.isNode == b.isNode;
}

ChartAccount* FindByID(QList<ChartAccount>& chart, int acctID)
{
    // The pointer goes into the list's own storage, so it must not be used after the list grows or
    // is replaced.
    for (ChartAccount& row : chart)
        if (row.acctID == acctID)
            return &row;
    return nullptr;
}

ChartAccount* FindByLevelCode(QList<ChartAccount>& chart, const QString& levelCode)
{
    // A class root such as "1." is no account's own code, so looking up the parent of a
    // first-level account gives null and callers must allow for that.
    for (ChartAccount& row : chart)
        if (row.levelCode == levelCode)
            return &row;
    return nullptr;
}

int ChildCount(const QList<ChartAccount>& chart, const QString& parentLevelCode)
{
    return int(std::count_if(chart.begin(), chart.end(),
                             [&](const ChartAccount& row) { return row.pLevelCode == parentLevelCode; }));
}

// Step 2: the descendants' codes follow a changed account code; a rewritten
// code that another account has refuses the save.
void RewriteDescendantCodes(QList<ChartAccount>& chart, const AccountPlacement& p)
{
    const QString& c0 = p.loadedAcctCode;
    const QString& code = p.account.acctCode;
    if (c0.isEmpty() || c0 == code || p.loadedLevelCode.isEmpty())
        return;
    QList<int> rewritten;
    for (int i = 0; i < chart.size(); ++i) {
        ChartAccount& row = chart[i];
        // Descendants are recognised by the loaded level code, so this has to run before any
        // renumbering. With 1001 changed to 1002, 100101 becomes 100201, while a descendant whose
        // code does not begin with 1001 keeps it.
        if (row.acctID != p.account.acctID && row.pLevelCode.startsWith(p.loadedLevelCode) && row.acctCode.startsWith(c0)) {
            row.acctCode = code + row.acctCode.mid(c0.size());
            rewritten.append(i);
        }
    }
    // Comparing starts after every rewrite is done, so a code that another descendant has just
    // given up is no clash. Changing 10 to 100 turns 101 into 1001, which is free because the
    // descendant 1001 has become 10001.
    for (int i : rewritten) {
        const QString& newCode = chart[i].acctCode;
        // The account's own row still holds its old code here and the inner loop skips it, so its
        // new code is compared separately.
        if (newCode == code)
            throw CodeClashError(code, p.account.fullName);
        for (int j = 0; j < chart.size(); ++j)
            if (j != i && chart[j].acctID != p.account.acctID && chart[j].acctCode == newCode)
                throw CodeClashError(chart[j].acctCode, chart[j].fullName);
    }
}

// Step 10: descendants' full names follow the account's new contribution.
void CascadeFullNames(QList<ChartAccount>& chart, const ChartAccount& account, const QString& oldPrefix)
{
    const QString prefix = NamePrefix(account.fullName, account.acctName, account.inFull);
    // With InFull off the account's own name is not part of the prefix, so a mere rename ends here
    // and leaves the descendants alone.
    if (prefix == oldPrefix)
        return;
    // Matches on the account's new level code, so the subtree must already be in its new place.
    for (ChartAccount& row : chart)
        if (row.acctID != account.acctID && row.pLevelCode.startsWith(account.levelCode))
            row.fullName = Codes().RewriteFullName(row.fullName, oldPrefix, prefix);
}

// Step 9: the account's row in the chart (appended when new).
ChartAccount& StoreAccount(QList<ChartAccount>& chart, const ChartAccount& account, const QString& levelCode,
                           const QString& parentLevelCode)
{
    // The whole row is replaced, leaf flag included, so the caller's account must carry correct
    // values for every field except the two level codes set below.
    ChartAccount* row = FindByID(chart, account.acctID);
    if (!row) {
        chart.append(account);
        row = &chart.last();
    } else {
        *row = account;
    }
    row->levelCode = levelCode;
    row->pLevelCode = parentLevelCode;
    return *row;
}

} // namespace

QString ClassRoot(int acctType)
{
    return LevelCodeRule::Chart(acctType).root;
}

int PositionWidth(int count)
{
    return Codes().Width(count);
}

QString NamePrefix(const QString& fullName, const QString& acctName, bool inFull)
{
    return Codes().ChildrenPrefix(fullName, acctName, inFull);
}

QString FullNameUnder(const QString& prefix, const QString& acctName)
{
    return Codes().FullNameOf(prefix, acctName);
}

QList<int> PositionEntries(const QList<ChartAccount>& chart, int acctType, const QString& parentLevelCode, int acctID)
{
    QList<int> entries;
    for (int i = 0; i < chart.size(); ++i) {
        const ChartAccount& row = chart[i];
        if (row.acctType == acctType && row.pLevelCode == parentLevelCode && row.acctID != acctID)
            entries.append(i);
    }
    // Text order equals numeric order here because siblings share one zero-filled width. The
    // result holds chart indices, while afterEntry counts positions within this result.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](int a, int b) { return chart[a].levelCode < chart[b].levelCode; });
    return entries;
}

QString DuplicateCodeText(const QString& code, const QString& fullName)
{
    return QStringLiteral("输入的科目代码不能与科目[") + code + u'-' + fullName +
           QStringLiteral("]重复。请修改科目代码，确保所有科目代码唯一。");
}

// The base class gets the text as UTF-8 for what(), and Message() returns it as a QString.
CodeClashError::CodeClashError(const QString& code, const QString& fullName)
    : std::runtime_error(DuplicateCodeText(code, fullName).toStdString())
    , m_message(DuplicateCodeText(code, fullName))
    , m_code(code)
{
}

QString ApplyLevelCodes(QList<ChartAccount>& chart, const AccountPlacement& p)
{
    // One copy with room for a new account (growing a list of thousands of
    // rows by one would move them all again).
    QList<ChartAccount> work;
    work.reserve(chart.size() + 1);
    work.append(chart.cbegin(), chart.cend());
    const ChartAccount& a = p.account;
    const QString& l0 = p.loadedLevelCode;
    const QString& p0 = p.loadedPLevelCode;
    QString p1 = a.pLevelCode;

    // Step 1: the place directly after the chosen entry.
    const QList<int> entries = PositionEntries(work, a.acctType, p1, a.acctID);
    // Turns the entry index into a position counted from 1: −1 gives place 1 and 0 gives place 2.
    // An index past the end is clamped to the last entry, and with no entries the place is 1.
    const int place = std::clamp(p.afterEntry, -1, int(entries.size()) - 1) + 2;
    int width = PositionWidth(int(entries.size()) + 1);
    QString l1 = LevelCodeRule::ChildCode(p1, place, width);
    const ChartAccount* newParent = FindByLevelCode(work, p1);
    // The id is noted now because closing the gap in step 5 can change the new parent's level
    // code.
    const int newParentID = newParent ? newParent->acctID : 0;

    RewriteDescendantCodes(work, p);

    if (l1 != l0) {
        // Step 4: set the account's subtree aside.
        const QString marked = u'-' + l0;
        if (!l0.isEmpty())
            for (ChartAccount& row : work)
                if (row.levelCode.startsWith(l0)) {
                    // The leading minus hides these rows from the prefix tests and child counts
                    // below: "-1.02.05." no longer begins with "1.". Without it the subtree would
                    // be renumbered along with its siblings.
                    row.levelCode.prepend(u'-');
                    row.pLevelCode.prepend(u'-');
                }
        const bool fromElsewhere = p.isNew || l0.isEmpty() || p0 != p1;
        QString l0r;
        if (!p0.isEmpty() && p0 != p1) {
            // Step 5: close the gap at the old parent.
            const int children = ChildCount(work, p0);
            if (children > 0) {
                const int w0 = PositionWidth(children);
                for (ChartAccount& row : work) {
                    if (!row.pLevelCode.startsWith(p0))
                        continue;
                    // A later sibling and its whole subtree compare greater than l0 and move down
                    // one place. The comparison must come before the code is rewritten on the next
                    // line.
                    const int delta = row.levelCode > l0 ? -1 : 0;
                    row.levelCode = LevelCodeRule::Repad(row.levelCode, p0, w0, delta);
                    if (row.pLevelCode != p0)
                        row.pLevelCode = LevelCodeRule::Repad(row.pLevelCode, p0, w0, delta);
                }
                // Moving 1.02. under 1.03. first turns that parent into 1.02., so the account's
                // code becomes 1.02.01. and not 1.03.01. A class root has no row and keeps its
                // code.
                if (newParentID > 0)
                    if (const ChartAccount* parent = FindByID(work, newParentID))
                        p1 = parent->levelCode;
                width = PositionWidth(ChildCount(work, p1) + 1);
                l1 = LevelCodeRule::ChildCode(p1, place, width);
            }
        } else if (!fromElsewhere) {
            // Step 6: the account's own place at the new width.
            l0r = LevelCodeRule::Repad(l0, p1, width, 0);
        }
        // Step 7: make room at the new parent.
        for (ChartAccount& row : work) {
            if (!row.pLevelCode.startsWith(p1))
                continue;
            const QString padded = LevelCodeRule::Repad(row.levelCode, p1, width, 0);
            // Cut to the length of l1, the code names the sibling whose subtree the row is in, so
            // descendants get the same shift as that sibling. Padding comes first so that both
            // sides have equal width.
            const QStringView key = QStringView(padded).left(l1.size());
            int delta = 0;
            if (fromElsewhere)
                delta = key >= l1 ? 1 : 0;
            else if (l1 > l0r)
                delta = key > l0r && key <= l1 ? -1 : 0;
            else if (l1 < l0r)
                delta = key >= l1 && key < l0r ? 1 : 0;
            row.levelCode = LevelCodeRule::Repad(row.levelCode, p1, width, delta);
            if (row.pLevelCode != p1)
                row.pLevelCode = LevelCodeRule::Repad(row.pLevelCode, p1, width, delta);
        }
        // Step 8: the subtree under its new place.
        if (!l0.isEmpty())
            for (ChartAccount& row : work) {
                if (!row.levelCode.startsWith(marked))
                    continue;
                row.acctType = a.acctType;
                row.levels += a.levels - p.loadedLevels;
                row.levelCode = l1 + row.levelCode.mid(marked.size());
                // The account's own row fails this test, since its marked parent code is shorter
                // than the marker; StoreAccount sets that code afterwards.
                if (row.pLevelCode.startsWith(marked))
                    row.pLevelCode = l1 + row.pLevelCode.mid(marked.size());
            }
    }
    // Steps 9 and 10.
    const ChartAccount stored = StoreAccount(work, a, l1, p1);
    CascadeFullNames(work, stored, p.loadedPrefix);
    // Step 11: leaf flags of the new and the old parent.
    if (l1 != l0) {
        if (ChartAccount* parent = FindByLevelCode(work, p1))
            parent->isNode = false;
        // The old parent is found by id because its level code may have been renumbered. When the
        // parent has not changed, the account itself counts as a child and the flag stays false.
        if (p.loadedParentID > 0)
            if (ChartAccount* old = FindByID(work, p.loadedParentID); old && ChildCount(work, old->levelCode) == 0)
                old->isNode = true;
    }
    // Rows are compared by index, which works because the steps above never reorder the list and a
    // new account is appended last. Marks from earlier calls are kept.
    for (int i = 0; i < work.size(); ++i)
        work[i].changed = i >= chart.size() || !SameRow(work[i], chart[i]) || chart[i].changed;
    chart = std::move(work);
    return l1;
}

QStringList SaveScope(const AccountPlacement& p)
{
    QStringList scope;
    // Empty prefixes are dropped because one would match the whole chart. A new account under
    // 1.03. gives just that prefix.
    for (const QString& prefix : {p.loadedPLevelCode, p.account.pLevelCode, p.loadedLevelCode})
        if (!prefix.isEmpty() && !scope.contains(prefix))
            scope.append(prefix);
    return scope;
}

bool NeedsEveryCode(const AccountPlacement& p)
{
    // The exact opposite of the early return in RewriteDescendantCodes. Keep the two in step, or
    // the clash check would run over a partly loaded chart.
    return !p.loadedAcctCode.isEmpty() && p.loadedAcctCode != p.account.acctCode && !p.loadedLevelCode.isEmpty();
}

QList<int> RemoveSubtree(QList<ChartAccount>& chart, int acctID)
{
    QList<int> removed;
    const ChartAccount* target = FindByID(chart, acctID);
    if (!target)
        return removed;
    // Copied, since the target row lies in the chart that is replaced at the end. The code's
    // closing dot keeps the prefix test from catching a sibling with a longer number.
    const QString code = target->levelCode;
    const QString parent = target->pLevelCode;
    QList<ChartAccount> work;
    QList<const ChartAccount*> before;
    for (const ChartAccount& row : chart) {
        if (row.levelCode.startsWith(code)) {
            removed.append(row.acctID);
            continue;
        }
        work.append(row);
        // Entry i here is the original of row i in the working list. The pointers lead into the
        // chart, so the comparison must finish before the chart is assigned.
        before.append(&row);
    }
    const int siblings = ChildCount(work, parent);
    if (siblings > 0) {
        const int width = PositionWidth(siblings);
        for (ChartAccount& row : work) {
            if (!row.pLevelCode.startsWith(parent))
                continue;
            // Removing 1.02. turns 1.03. into 1.02., with its subtree. If 99 of 100 siblings
            // remain, the width also drops from three digits to two.
            const int delta = row.levelCode > code ? -1 : 0;
            row.levelCode = LevelCodeRule::Repad(row.levelCode, parent, width, delta);
            if (row.pLevelCode != parent)
                row.pLevelCode = LevelCodeRule::Repad(row.pLevelCode, parent, width, delta);
        }
    } else if (ChartAccount* leaf = FindByLevelCode(work, parent)) {
        leaf->isNode = true;
    }
    for (int i = 0; i < work.size(); ++i)
        work[i].changed = before[i]->changed || !SameRow(work[i], *before[i]);
    chart = std::move(work);
    return removed;
}

} // namespace finance
