/*
 * Works out a node's place in a coded tree and carries it to the server and to the loaded copy.
 * LevelNodeOpening keeps the tree's position from the opening of a dialog; LevelNodeSave starts
 * from it. Place has to run first, since it sets the flags and prefix that RewriteDescendants uses
 * inside the transaction and Patch uses after the commit. The later half serves trees with other
 * column names, given by LevelNodeColumns: LevelNodeLoaded reads a stored place, and the
 * LevelNodeEdit functions pick parents and places among siblings. Many of these calls move the
 * cursor of the dataset they are given.
 */
#include "framework/common/levels/LevelNodeEdit.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <algorithm>

using platform::ClientDataSet;
using platform::Variant;

LevelNodeOpening LevelNodeOpening::Read(const ClientDataSet& tree, const LevelTreeScheme& scheme,
                                        const QString& editMode)
{
    LevelNodeOpening opening;
    opening.editMode = editMode;
    // A closed or empty tree leaves the key and parent code at their defaults, so there is no
    // parent to name.
    if (tree.Active() && !tree.IsEmpty()) {
        opening.currentKey = tree.FieldByName(scheme.keyField).Value();
        opening.parentCode = tree.FieldByName(QStringLiteral("PLevelCode")).AsString();
    }
    return opening;
}

std::optional<QString> LevelNodeOpening::ParentFullName(ClientDataSet& tree, const LevelTreeScheme& scheme) const
{
    const bool empty = !tree.Active() || tree.IsEmpty();
    // For a new child the current node is itself the parent, so its name is read without moving
    // the cursor. A sibling or an edited node shares the current node's parent, which is looked up
    // below.
    if (AddsChild() && !empty)
        return tree.FieldByName(QStringLiteral("FullName")).AsString();
    if (parentCode.isEmpty() || !tree.Locate(QStringLiteral("LevelCode"), Variant(parentCode)))
        return std::nullopt;
    const QString fullName = tree.FieldByName(QStringLiteral("FullName")).AsString();
    // The name is read before the cursor goes back to the opening node; the other way round it
    // would be the wrong row's name.
    tree.Locate(scheme.keyField, currentKey);
    return fullName;
}

QString LevelNodeOpening::LoadedPrefix(const ClientDataSet& row, const LevelTreeScheme& scheme)
{
    return scheme.Codes().ChildrenPrefix(row.FieldByName(QStringLiteral("FullName")).AsString(),
                                         row.FieldByName(scheme.nameField).AsString(),
                                         row.FieldByName(QStringLiteral("InFull")).AsBoolean());
}

// An edited node keeps this parent code; for a new node Place sets it again from the tree.
LevelNodeSave::LevelNodeSave(LevelTreeOps& ops, ClientDataSet& tree, const LevelNodeOpening& opening)
    : m_ops(ops), m_tree(tree), m_opening(opening), m_parentCode(opening.parentCode)
{
}

QString LevelNodeSave::AncestorsPrefix(ClientDataSet& tree, const QString& code, const LevelTreeScheme& scheme)
{
    QString text;
    QString at = code;
    // Climbs from code to the top, putting each InFull ancestor's name in front. With "01." named
    // "A" and "01.02." named "B", both InFull, the text goes from "B" to "A - B"; without InFull
    // on "A" it stays "B". The climb ends at an empty parent code or at a code the tree does not
    // hold. The cursor is left wherever it ended.
    while (!at.isEmpty()) {
        if (!tree.Locate(QStringLiteral("LevelCode"), Variant(at)))
            break;
        if (tree.FieldByName(QStringLiteral("InFull")).AsBoolean()) {
            const QString name = tree.FieldByName(scheme.nameField).AsString();
            text = text.isEmpty() ? name : name + scheme.separator + text;
        }
        at = tree.FieldByName(QStringLiteral("PLevelCode")).AsString();
    }
    return text;
}

void LevelNodeSave::Place(ClientDataSet& row, const QString& name, bool inFull)
{
    // The caller must have begun the transaction and put row in edit state: statements are
    // executed here and the row's columns are set, but not posted.
    const LevelTreeScheme& scheme = m_ops.Scheme();
    const bool isNew = m_opening.IsNew();
    if (isNew) {
        // The new node's level and parent from the current node: beside it,
        // or below it (the current node then has a child).
        int levels = 1;
        // Found again by key, because the cursor may have moved since the opening. If the node is
        // not in the tree, the new one goes to the top at level 1.
        if (m_opening.HasCurrent() && m_tree.Locate(scheme.keyField, m_opening.currentKey)) {
            if (m_opening.AddsChild()) {
                levels = m_tree.FieldByName(QStringLiteral("Levels")).AsInteger() + 1;
                m_parentCode = m_tree.FieldByName(QStringLiteral("LevelCode")).AsString();
                // Changes the server only; Patch clears IsLeaf in the loaded tree after the
                // commit.
                m_ops.Execute({LevelTreeSql::MarkNotLeaf(scheme, m_opening.currentKey)});
            } else {
                levels = m_tree.FieldByName(QStringLiteral("Levels")).AsInteger();
                m_parentCode = m_tree.FieldByName(QStringLiteral("PLevelCode")).AsString();
            }
        } else {
            m_parentCode.clear();
        }
        // The highest sibling + 1, the siblings widened first when it grows a digit.
        const LevelTreeOps::NewCode next = m_ops.NextChildCodeByMax(m_parentCode, levels);
        if (next.widened) {
            // With siblings "01." to "99." the next is "100.", which as text would sort before
            // "99."; widening makes that one "099." and keeps the order.
            m_ops.Execute(LevelTreeSql::WidenForNode(scheme, m_parentCode, levels));
            m_widened = true;
            // Kept so that Patch can widen the same siblings in the loaded tree.
            m_widenedParent = m_parentCode;
        }
        row.FieldByName(QStringLiteral("Levels")).SetAsInteger(levels);
        row.FieldByName(QStringLiteral("LevelCode")).SetAsString(next.code);
        // Code is the level code without its final point, so "01.02." is stored as "01.02".
        if (scheme.hasCode)
            row.FieldByName(QStringLiteral("Code")).SetAsString(LevelCodeRule::CodeOf(next.code));
        row.FieldByName(QStringLiteral("IsLeaf")).SetValue(Variant(true));
    } else if (m_ops
                   .ReadCodes(QStringLiteral("WHERE ") + scheme.keyField + QStringLiteral(" = ") +
                              scheme.KeyLiteral(row.FieldByName(scheme.keyField).Value()))
                   .isEmpty()) {
        // Set before the throw, so that the caller's handler can tell a deleted row from other
        // errors through RowGone.
        m_rowGone = true;
        throw platform::Error(QStringLiteral("数据已被其他用户删除。"));
    }
    // A top-level node gets a null parent code, not an empty text.
    if (m_parentCode.isEmpty())
        row.FieldByName(QStringLiteral("PLevelCode")).Clear();
    else
        row.FieldByName(QStringLiteral("PLevelCode")).SetAsString(m_parentCode);
    // The loaded tree is not widened yet, but the lookup still works: widening changes the codes
    // below the parent, not the parent's own.
    const QString prefix = AncestorsPrefix(m_tree, m_parentCode, scheme);
    const QString fullName = scheme.Codes().FullNameOf(prefix, name);
    row.FieldByName(scheme.nameField).SetAsString(name);
    row.FieldByName(QStringLiteral("InFull")).SetValue(Variant(inFull));
    row.FieldByName(QStringLiteral("FullName")).SetAsString(fullName);
    // What the children will carry: name "B" under prefix "A" gives "A - B" with InFull set, else
    // "A".
    m_newPrefix = inFull ? fullName : prefix;
    // A new node has no descendants to rewrite. Renaming "B" to "C" under "A" changes the prefix
    // from "A - B" to "A - C" when InFull is set; without it the prefix stays "A" and the names
    // below remain right.
    m_rewrite = !isNew && m_newPrefix != m_opening.oldChildrenPrefix;
}

void LevelNodeSave::RewriteDescendants(const ClientDataSet& row)
{
    if (!m_rewrite)
        return;
    // Place does not change the code and level of an edited row, so these still point at its
    // stored subtree.
    m_ops.Execute({LevelTreeSql::FullNameRewrite(m_ops.Scheme(), row.FieldByName(QStringLiteral("LevelCode")).AsString(),
                                                 row.FieldByName(QStringLiteral("Levels")).AsInteger(),
                                                 m_opening.oldChildrenPrefix, m_newPrefix)});
}

void LevelNodeSave::Patch(const ClientDataSet& row)
{
    const LevelTreeScheme& scheme = m_ops.Scheme();
    // Before the new row is added, whose code already has the new width.
    if (m_widened)
        LevelTreePatch::Widen(m_tree, m_widenedParent, scheme.hasCode);
    if (m_rewrite)
        LevelTreePatch::FullNames(m_tree, row.FieldByName(QStringLiteral("LevelCode")).AsString(),
                                  m_opening.oldChildrenPrefix, m_newPrefix, scheme.Codes());
    const Variant key = row.FieldByName(scheme.keyField).Value();
    // An edited node is found and overwritten; a new one is not in the tree yet and is appended.
    m_tree.Locate(scheme.keyField, key) ? m_tree.Edit() : m_tree.Append();
    for (int i = 0; i < m_tree.FieldCount(); ++i) {
        platform::Field& target = m_tree.Fields(i);
        // Copies by field name and leaves alone the tree's columns that the row does not have.
        if (const platform::Field* source = row.FindField(target.FieldName()))
            target.SetValue(source->Value());
    }
    m_tree.Post();
    // The server already holds these values, so they must not stay behind as pending changes.
    m_tree.MergeChangeLog();
    // The parent of a new child stops being a leaf in the loaded tree too, matching what Place did
    // on the server.
    if (m_opening.IsNew() && m_opening.AddsChild() && m_opening.HasCurrent() &&
        m_tree.Locate(scheme.keyField, m_opening.currentKey)) {
        m_tree.Edit();
        m_tree.FieldByName(QStringLiteral("IsLeaf")).SetValue(Variant(false));
        m_tree.Post();
        m_tree.MergeChangeLog();
    }
    // The steps above may have left the cursor on the parent; the saved node is to be the current
    // one.
    m_tree.Locate(scheme.keyField, key);
}

// ---- placed nodes

LevelNodeColumns LevelNodeColumns::Accounts()
{
    // The names are matched by position, in the same order as in Categories; two swapped names
    // would still compile and read the wrong columns.
    return {QStringLiteral("AcctID"),    QStringLiteral("AcctCode"),   QStringLiteral("AcctName"),
            QStringLiteral("FullName"),  QStringLiteral("LevelCode"),  QStringLiteral("PLevelCode"),
            QStringLiteral("AcctType"),  QStringLiteral("Levels"),     QStringLiteral("InFull"),
            QStringLiteral("IsNode")};
}

LevelNodeColumns LevelNodeColumns::Categories()
{
    return {QStringLiteral("DacvLevel"),     QStringLiteral("DacvClassCode"),  QStringLiteral("DacvClassName"),
            QStringLiteral("DacvFullName"),  QStringLiteral("DacvLevelCode"),  QStringLiteral("PDacvLevelCode"),
            QStringLiteral("ACheckID"),      QStringLiteral("DacvLevels"),     QStringLiteral("DacvInFull"),
            QStringLiteral("DacvIsNode")};
}

LevelNodeLoaded LevelNodeLoaded::Read(const ClientDataSet& row, const LevelNodeColumns& c, const LevelCodeRule& codes)
{
    LevelNodeLoaded loaded;
    // No row gives the default values, as for a node that was never stored.
    if (row.IsEmpty())
        return loaded;
    loaded.levelCode = row.FieldByName(c.levelCode).AsString();
    loaded.parentCode = row.FieldByName(c.parentCode).AsString();
    loaded.code = row.FieldByName(c.code).AsString();
    loaded.levels = row.FieldByName(c.levels).AsInteger();
    loaded.childrenPrefix = ChildrenPrefixOf(row, c, codes);
    return loaded;
}

QString LevelNodeLoaded::ChildrenPrefixOf(const ClientDataSet& rows, const LevelNodeColumns& c,
                                          const LevelCodeRule& codes)
{
    return codes.ChildrenPrefix(rows.FieldByName(c.fullName).AsString(), rows.FieldByName(c.name).AsString(),
                                rows.FieldByName(c.inFull).AsBoolean());
}

void LevelNodeLoaded::FindParent(ClientDataSet& parents, const LevelNodeColumns& c)
{
    // 0 stands for no parent: an empty parent code, a code not found in parents, or a negative key
    // there. Read has to come first, as it fills parentCode.
    parentID = 0;
    if (!parentCode.isEmpty() && parents.Locate(c.levelCode, Variant(parentCode)))
        parentID = std::max(0, parents.FieldByName(c.key).AsInteger());
}

namespace LevelNodeEdit {

bool MayBeParent(const ClientDataSet& candidate, const ClientDataSet& node, const LevelNodeColumns& c,
                 const QString& root)
{
    const int levels = node.FieldByName(c.levels).AsInteger();
    // A node on level 1 fits only under the entry whose code is the root itself.
    if (levels == 1)
        return candidate.FieldByName(c.levelCode).AsString() == root;
    // The parent must have the same type and stand exactly one level higher: a node on level 3
    // takes candidates on level 2.
    if (candidate.FieldByName(c.type).AsInteger() != node.FieldByName(c.type).AsInteger() ||
        candidate.FieldByName(c.levels).AsInteger() != levels - 1)
        return false;
    const QString own = node.FieldByName(c.levelCode).AsString();
    // A node without a code has no subtree yet and only has to differ from the candidate by key. A
    // coded one may not go into its own subtree: "1.02." with its level set to 3 must not land
    // under "1.02.01.".
    return own.isEmpty() ? candidate.FieldByName(c.key).AsInteger() != node.FieldByName(c.key).AsInteger()
                         : !candidate.FieldByName(c.levelCode).AsString().startsWith(own);
}

bool IsPlace(const ClientDataSet& entry, const ClientDataSet& node, const LevelNodeColumns& c, bool parentChosen)
{
    // A closed node dataset counts as having no parent, and then no entry is a place.
    const QString parentCode = node.Active() ? node.FieldByName(c.parentCode).AsString() : QString();
    if (parentCode.isEmpty() || !parentChosen)
        return false;
    // This entry is offered under whichever parent is chosen, so its type and parent are not
    // compared.
    if (entry.FieldByName(c.levelCode).AsString() == FirstPlaceCode)
        return true;
    // The rest must be siblings under the same parent, without the node itself, which cannot stand
    // after itself.
    return entry.FieldByName(c.type).AsInteger() == node.FieldByName(c.type).AsInteger() &&
           entry.FieldByName(c.parentCode).AsString() == parentCode &&
           entry.FieldByName(c.key).AsInteger() != node.FieldByName(c.key).AsInteger();
}

QString DefaultPlace(ClientDataSet& places, const LevelNodeColumns& c, const QString& ownLevelCode,
                     bool underLoadedParent)
{
    QString chosen;
    if (!ownLevelCode.isEmpty() && underLoadedParent) {
        // The last match wins, so the places have to be in code order. For "1.03." among "1.01.",
        // "1.02." and "1.04." the result is "1.02.", the sibling just before it; with no sibling
        // before it, the first place is kept.
        for (places.First(); !places.Eof(); places.Next()) {
            const QString code = places.FieldByName(c.levelCode).AsString();
            if (code == FirstPlaceCode || code < ownLevelCode)
                chosen = code;
        }
    } else {
        // A node without a code, or one under another parent than the loaded one, goes to the end.
        places.Last();
        chosen = places.FieldByName(c.levelCode).AsString();
    }
    return chosen;
}

int PlaceNumber(ClientDataSet& places, const LevelNodeColumns& c, const QString& chosen)
{
    if (chosen.isEmpty() || !places.Active())
        return 0;
    // Counts from 1, so 0 is free to mean not found. On a match the cursor stays on that row.
    int recNo = 0;
    for (places.First(); !places.Eof(); places.Next()) {
        ++recNo;
        if (places.FieldByName(c.levelCode).AsString() == chosen)
            return recNo;
    }
    return 0;
}

std::optional<QString> Refilter(ClientDataSet& places, const ClientDataSet& node, const LevelNodeColumns& c,
                                const QString& loadedParentCode)
{
    // Switching the filter off and on has it applied again with the node's present values.
    places.SetFiltered(false);
    places.SetFiltered(true);
    // No value means there is no place to offer, which differs from an empty code returned by
    // DefaultPlace.
    if (places.IsEmpty())
        return std::nullopt;
    // The node's own position is proposed only while it is still under the parent it was loaded
    // with.
    return DefaultPlace(places, c, node.FieldByName(c.levelCode).AsString(),
                        node.FieldByName(c.parentCode).AsString() == loadedParentCode);
}

void CreateLevelList(ClientDataSet& list, const LevelNodeColumns& c)
{
    // The fields have to be defined before CreateDataSet, and AppendRecord below gives its values
    // in this order: the level as a number, then as text.
    list.AddField(c.levels, platform::FieldType::Integer);
    list.AddField(QStringLiteral("LevelsDesc"), platform::FieldType::WideString, 4);
    list.CreateDataSet();
    for (int level = 1; level <= 16; ++level)
        list.AppendRecord({Variant(level), Variant(QString::number(level))});
}

} // namespace LevelNodeEdit
