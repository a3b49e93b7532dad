#pragma once
// The level-code rule of every coded tree: the level groups of T0110100
// (voucher template classes, districts, summary texts), the item classes of
// T0101001, the chart of accounts and the check-item categories.
//
// A node's LevelCode is its parent's LevelCode (the tree's root prefix at
// the top), its number among its siblings zero-filled to the siblings'
// shared width, and ".". The width is the digits of the sibling count, at
// least the rule's minimum width. A node's full name is its parent's
// children prefix, the separator and its name (the name alone without a
// prefix); a node's children prefix is its full name when InFull is set,
// else its parent's.
//
// The trees differ in three parameters, each kept as it is today:
// - root: "" for the level groups and item classes (top nodes have no
//   parent code), "<type>." for accounts and check-item categories;
// - minWidth: 2 for every tree;
// - separator and fullNameMatch: " - " for all but the districts (no
//   separator). The level trees read a stored children prefix and rewrite a
//   descendant's full name by length (the SQL of the server batches does the
//   same with SUBSTRING); the chart and the categories compare the text: a
//   full name that does not end with the separator and the name counts as
//   a prefix whole, and a descendant whose full name does not begin with the
//   old prefix keeps it.
//
// LevelTree.h (server batches of the level trees) and
// documents/finance/AccountLevelCodes.h (the chart's in-memory renumbering)
// build their codes and full names through this rule.

#include <QString>
#include <QStringView>

struct LevelCodeRule {
    enum class FullNameMatch {
        ByLength,  // cut the old prefix and separator by their length
        ByText,    // only where the text is there
    };

    QString root;
    int minWidth = 2;
    QString separator = QStringLiteral(" - ");
    FullNameMatch fullNameMatch = FullNameMatch::ByLength;

    // The level groups and item classes: no root, full names cut by length.
    static LevelCodeRule LevelGroups(const QString& separator = QStringLiteral(" - "));
    // The chart of accounts and the check-item categories of one type: root
    // "<type>.", full names compared as text.
    static LevelCodeRule Chart(int type);

    // ---- codes
    // The shared width of count siblings: the digits of count, at least
    // minWidth.
    int Width(int count) const;
    // number zero-filled to width (a negative number as the text of its
    // sign and digits, filled).
    static QString Segment(int number, int width);
    // parent + Segment + "."; the top level under root.
    static QString ChildCode(const QString& parent, int number, int width);
    QString TopCode(int number, int width) const { return ChildCode(root, number, width); }
    // code begins with prefix: prefix + the number after it moved by delta
    // and re-padded to width + the rest of the code (the code itself when
    // nothing changes; a code without a point after prefix unchanged).
    static QString Repad(const QString& code, const QString& prefix, int width, int delta);
    // LevelCode without its final point.
    static QString CodeOf(const QString& levelCode);
    // The number of segments of a code.
    static int LevelsOf(const QString& levelCode);
    // The code without its last segment; empty at the top.
    static QString ParentOf(const QString& levelCode);

    // ---- full names
    // The children prefix of a stored node: the full name with InFull set,
    // else what its parent gave it (empty when the full name is the name).
    QString ChildrenPrefix(const QString& fullName, const QString& name, bool inFull) const;
    // The parent side of a stored node's full name (InFull ignored).
    QString ParentPrefix(const QString& fullName, const QString& name) const;
    // prefix + separator + name, the name alone without prefix.
    QString FullNameOf(const QString& prefix, const QString& name) const;
    // A descendant's full name after the children prefix above it changed
    // from oldPrefix to newPrefix (different prefixes).
    QString RewriteFullName(const QString& fullName, const QString& oldPrefix, const QString& newPrefix) const;
};
