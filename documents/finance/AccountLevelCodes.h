#pragma once
// Level codes and full names of the chart of accounts.
//
// Every account carries a materialised path, its LevelCode: the parent's
// LevelCode (for a first-level account the class root, the class number and
// ".") followed by its position among its siblings, zero-filled, and ".".
// All children of one parent share one width: the digits of their number,
// at least 2. Saving an account places it at a position under a parent and
// renumbers what that changes: the siblings it leaves and the siblings it
// joins, with their subtrees, its own subtree (which moves with it), the
// account codes of its descendants when its own code changed, the full names
// of its descendants and the leaf flags of the old and the new parent.
//
// The functions work on a plain copy of the chart, so a failed save leaves
// the caller's chart as it was; ApplyLevelCodes changes the rows in place
// and reports which rows changed.
//
// The codes, widths and full names follow the level-code rule of every
// coded tree (framework/common/levels/LevelCodes.h, LevelCodeRule::Chart:
// root "<type>.", full names compared as text).

#include "platform/data/ColumnValues.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace finance {

struct ChartAccount {
    int acctID = -1;
    QString acctCode;
    QString acctName;
    QString fullName;
    QString levelCode;
    QString pLevelCode;
    int acctType = 1;
    int levels = 1;
    bool inFull = true;
    bool isNode = true;
    // Set by ApplyLevelCodes on every row it changed (the saved one included).
    bool changed = false;
};

// The class root of an account type: "1." for class 1.
QString ClassRoot(int acctType);

// The digits of count, at least 2.
int PositionWidth(int count);

// An account's contribution to its children's full names: its full name when
// InFull is set; otherwise its full name without the trailing " - " and its
// name (empty when the full name is the name alone).
QString NamePrefix(const QString& fullName, const QString& acctName, bool inFull);

// The full name under a parent's contribution.
QString FullNameUnder(const QString& prefix, const QString& acctName);

// The entries a new or moved account can be placed after, in order: the
// accounts of the type whose parent is parentLevelCode, without the account
// itself (acctID). The "first" entry is not among them.
QList<int> PositionEntries(const QList<ChartAccount>& chart, int acctType, const QString& parentLevelCode, int acctID);

// A rewritten code that another account already has: the save is refused
// with the duplicate-code text naming that account.
class CodeClashError : public std::runtime_error {
public:
    CodeClashError(const QString& code, const QString& fullName);
    QString Message() const { return m_message; }
    QString Code() const { return m_code; }

private:
    QString m_message;
    QString m_code;
};

// The duplicate-code text of the account editor.
QString DuplicateCodeText(const QString& code, const QString& fullName);

struct AccountPlacement {
    // The account as saved: the new code, name, full name, InFull, type,
    // Levels and parent code (pLevelCode); acctID −1 is a new account (the
    // caller gives it its id before the save and sets it here).
    ChartAccount account;
    bool isNew = true;
    // As loaded (empty and 0 for a new account).
    QString loadedLevelCode;
    QString loadedPLevelCode;
    QString loadedAcctCode;
    QString loadedPrefix;
    int loadedLevels = 0;
    int loadedParentID = 0;
    // The place: the index into PositionEntries(...) of the entry the account
    // goes after, or −1 for "第一个" (first).
    int afterEntry = -1;
};

// Places the account in the chart (appending it when new) and renumbers as
// described above. Returns the account's new LevelCode. Throws
// CodeClashError when a descendant's rewritten code equals another
// account's code; the chart is then unchanged.
QString ApplyLevelCodes(QList<ChartAccount>& chart, const AccountPlacement& placement);

// The rows a save reads or changes are those under the old parent, the new
// parent and the account itself (their level codes begin with one of the
// prefixes returned, each root included). ApplyLevelCodes over only those
// rows changes them exactly as over the whole chart, so a save can leave the
// rest of a large chart unread. The check of rewritten descendant codes
// compares them with every other code: when it runs (NeedsEveryCode), the
// whole chart is needed.
QStringList SaveScope(const AccountPlacement& placement);
// Whether levelCode begins with one of scope's prefixes (an empty prefix
// holds every code but a null one): the test RowsWithTextPrefix makes of a
// chart's rows, for one code.
inline bool InSaveScope(const QStringList& scope, QStringView levelCode)
{
    return platform::StartsWithAnyPrefix(scope, levelCode);
}
bool NeedsEveryCode(const AccountPlacement& placement);

// Removes the account with acctID and its subtree from the chart and closes
// the gap: the remaining siblings are numbered 1, 2, 3 ... again at the width
// of their number (their subtrees follow), and a parent left without
// children becomes a leaf. Returns the ids of the removed rows; the rows
// that changed are marked.
QList<int> RemoveSubtree(QList<ChartAccount>& chart, int acctID);

// Check-item categories keep the same tree: a category maps to a
// ChartAccount with acctType its type (ACheckID, the root being the type id
// and "."), acctID its DacvLevel, acctCode/acctName/fullName/inFull its
// DacvClassCode/DacvClassName/DacvFullName/DacvInFull, levels DacvLevels
// and isNode DacvIsNode, so both editors place and remove through the
// functions above.

} // namespace finance
