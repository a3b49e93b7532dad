#pragma once
// The node editor of every coded tree: the add, rename and move logic of
// the node dialogs, over the level-code rule (LevelCodes.h). Two families
// share it, each rule a parameter named below.
//
// Appended nodes (LevelNodeOpening, LevelNodeSave): the level trees of
// T0110100 and T0101001 — TDefLevelMForm with its district and summary
// sides, the item class dialog TDefMCaseEnterForm; moves go through the
// move-to dialog (TDefLevelMoveToForm). A dialog reads where the tree stood
// when it opened and saves inside one LevelTreeOps transaction: Place sets
// the row's place in the tree, the dialog its own columns,
// RewriteDescendants the children's full names; after the commit Patch
// brings the tree's copy along (or the dialog reloads the tree).
// - a new node's code is its highest sibling's number + 1 at the siblings'
//   width; when the number grows a digit every sibling code is widened by a
//   "0" first (LevelTreeOps::NextChildCodeByMax, LevelTreeSql::WidenForNode);
// - a node's full name is the names of its InFull ancestors joined by the
//   scheme's separator (AncestorsPrefix), then its own name;
// - the descendants' full names are rewritten by the length of the old
//   prefix (LevelCodeRule::FullNameMatch::ByLength), as the batches do.
//
// Placed nodes (LevelNodeColumns, LevelNodeLoaded, LevelNodePlaces): the
// chart of accounts and the check-item categories, whose editors choose a
// parent and the sibling a node goes after, so an edit also moves the node;
// the renumbering itself is the chart's (documents/finance/
// AccountLevelCodes.h).
// - a node's code is its chosen place among its siblings; the siblings it
//   leaves and joins are renumbered at the width of their count;
// - a node's full name is its parent row's children prefix (the parent's
//   full name when InFull, else the parent side of it), then its own name;
// - the descendants' full names are rewritten where the old prefix's text
//   is there (LevelCodeRule::FullNameMatch::ByText).

#include "framework/common/levels/LevelTree.h"

#include <optional>

namespace platform {
class ClientDataSet;
}

// The tree as the dialog found it.
struct LevelNodeOpening {
    // "0" a new sibling of the current node, "-1" a new child, else the
    // key of the edited node.
    QString editMode;
    // The tree's current node; null when the tree was empty.
    platform::Variant currentKey;
    QString parentCode;          // the current node's PLevelCode
    QString oldChildrenPrefix;   // the edited node's children prefix as loaded

    bool IsNew() const { return editMode == QLatin1String("0") || editMode == QLatin1String("-1"); }
    bool AddsChild() const { return editMode == QLatin1String("-1"); }
    bool HasCurrent() const { return !currentKey.IsNull(); }

    // The current row of tree (scheme's key field), the edit mode; the
    // children prefix is set from the loaded row by LoadedPrefix.
    static LevelNodeOpening Read(const platform::ClientDataSet& tree, const LevelTreeScheme& scheme,
                                 const QString& editMode);
    // The full name of the parent the node has or gets ("上级…" of the
    // dialogs): the current node for a new child, else the current node's
    // parent; none at the top. The tree stays on its current node.
    std::optional<QString> ParentFullName(platform::ClientDataSet& tree, const LevelTreeScheme& scheme) const;
    // The children prefix of a loaded row of the scheme.
    static QString LoadedPrefix(const platform::ClientDataSet& row, const LevelTreeScheme& scheme);
};

class LevelNodeSave {
public:
    LevelNodeSave(LevelTreeOps& ops, platform::ClientDataSet& tree, const LevelNodeOpening& opening);

    // Inside the transaction, with row in edit: a new node gets its level,
    // code, the Code column (schemes with one) and IsLeaf, and its parent
    // loses its leaf flag; an edited node that another user deleted throws
    // (RowGone() is then true). Then PLevelCode, the name, InFull and the
    // full name.
    void Place(platform::ClientDataSet& row, const QString& name, bool inFull);
    // After the row is posted: the descendants' full names when the
    // children prefix changed.
    void RewriteDescendants(const platform::ClientDataSet& row);
    // After the commit: widened codes, the descendants' full names, the row
    // and the parent's leaf flag in the tree's copy; the saved row is the
    // tree's current one.
    void Patch(const platform::ClientDataSet& row);

    bool RowGone() const { return m_rowGone; }
    const QString& ParentCode() const { return m_parentCode; }

    // The children prefix at code from the rows of tree: the names of the
    // node and its ancestors that pass their name on, top-down, joined by
    // the separator.
    static QString AncestorsPrefix(platform::ClientDataSet& tree, const QString& code, const LevelTreeScheme& scheme);

private:
    LevelTreeOps& m_ops;
    platform::ClientDataSet& m_tree;
    LevelNodeOpening m_opening;
    QString m_parentCode;
    QString m_widenedParent;
    bool m_widened = false;
    bool m_rewrite = false;
    bool m_rowGone = false;
    QString m_newPrefix;
};

// ---- placed nodes

// The columns of a placed tree's rows.
struct LevelNodeColumns {
    QString key;         // the node's id
    QString code;        // the user's code
    QString name;
    QString fullName;
    QString levelCode;
    QString parentCode;
    QString type;        // the tree a node is in (account type, check-item type)
    QString levels;
    QString inFull;
    QString isNode;      // true without children

    // The chart of accounts (QX_DMAccounting).
    static LevelNodeColumns Accounts();
    // The check-item categories (QX_FINBaseACheckLevels).
    static LevelNodeColumns Categories();
};

// A placed node as its editor loaded it; all empty and 0 for a new node.
struct LevelNodeLoaded {
    QString levelCode;
    QString parentCode;
    QString code;
    QString childrenPrefix;   // the node's contribution to its children's full names
    int levels = 0;
    int parentID = 0;         // the loaded parent's id; 0 at the top

    // The node of the current row of row; the empty state when row is empty.
    static LevelNodeLoaded Read(const platform::ClientDataSet& row, const LevelNodeColumns& columns,
                                const LevelCodeRule& codes);
    // The children prefix of the current row of rows.
    static QString ChildrenPrefixOf(const platform::ClientDataSet& rows, const LevelNodeColumns& columns,
                                    const LevelCodeRule& codes);
    // Sets parentID from the list of parent choices (its key 0 or less at the
    // top; not found leaves 0).
    void FindParent(platform::ClientDataSet& parents, const LevelNodeColumns& columns);
};

// The parent and place choices of a placed node's editor. The list of
// places holds the first place, an entry with level code FirstPlaceCode
// ("第一个"), and the other children of the node's parent in code order.
namespace LevelNodeEdit {

inline const QString FirstPlaceCode = QStringLiteral("0.");

// Whether candidate may be node's parent at node's level: at level 1 the
// row of root, the top of node's tree; deeper, a row of node's type one
// level up outside node's subtree (any other row for a new node).
bool MayBeParent(const platform::ClientDataSet& candidate, const platform::ClientDataSet& node,
                 const LevelNodeColumns& columns, const QString& root);
// Whether entry is one of node's places: none while no parent is chosen
// (parentChosen false or node without parent code); else the first place
// and the other children of node's parent of node's type.
bool IsPlace(const platform::ClientDataSet& entry, const platform::ClientDataSet& node,
             const LevelNodeColumns& columns, bool parentChosen);
// The place chosen when the list of places opens, as a level code: for a
// node that stays under its loaded parent the last entry before its own
// code (the first place at least), else the last entry.
QString DefaultPlace(platform::ClientDataSet& places, const LevelNodeColumns& columns, const QString& ownLevelCode,
                     bool underLoadedParent);
// The record number (1: the first place) of the entry with level code
// chosen; 0 when there is none.
int PlaceNumber(platform::ClientDataSet& places, const LevelNodeColumns& columns, const QString& chosen);
// Filters places anew for node (OnFilterRecord calling IsPlace) and gives
// the place chosen when the list opens (DefaultPlace: node stays under its
// loaded parent when its parent code is loadedParentCode); none when no
// place is left.
std::optional<QString> Refilter(platform::ClientDataSet& places, const platform::ClientDataSet& node,
                                const LevelNodeColumns& columns, const QString& loadedParentCode);
// The list of levels an editor offers: 1 to 16 in the levels column and
// their numbers as text in LevelsDesc.
void CreateLevelList(platform::ClientDataSet& list, const LevelNodeColumns& columns);

} // namespace LevelNodeEdit
