/*
 * Turns edits of level-coded trees into SQL batches, runs them on the server inside transactions,
 * and repeats the same changes on a client's loaded copy. A scheme says which table, key, group
 * and optional columns a tree uses, and the text builders read it without touching the server.
 * LevelTreeOps reads the present codes, lets the builders plan the new ones and sends the result;
 * its delete, swap and move each run in one transaction, while the other calls rely on a
 * transaction the caller has begun. A code is the parent's code plus a zero-padded number and a
 * dot, so a subtree is whatever starts with its root's code. The client patches belong after the
 * commit, as they do not ask the server.
 */
#include "framework/common/levels/LevelTree.h"
#include "platform/sql/SqlLiteral.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <type_traits>
#include <utility>

using platform::Variant;

// ------------------------------------------------------------------ schemes

LevelTreeScheme LevelTreeScheme::Levels(int group)
{
    // Fields not set here keep the defaults of the struct; Districts and Summaries start from this
    // scheme and change only what differs.
    LevelTreeScheme s;
    s.group = group;
    return s;
}

LevelTreeScheme LevelTreeScheme::Districts()
{
    LevelTreeScheme s = Levels(10);
    // Without a separator the names of a full name run together, and the SUBSTRING offsets below,
    // which add the separator's size, skip nothing extra.
    s.separator.clear();
    return s;
}

LevelTreeScheme LevelTreeScheme::Summaries()
{
    LevelTreeScheme s = Levels(20);
    s.provider = QStringLiteral("QX_FINBaseSummary");
    // Rows of T0102031 whose ExplanationID is the key of a deleted node are deleted with it, see
    // DeleteSubtreeFirst.
    s.dependents = {{QStringLiteral("T0102031"), QStringLiteral("ExplanationID")}};
    return s;
}

LevelTreeScheme LevelTreeScheme::MaterialClasses(int group)
{
    LevelTreeScheme s;
    s.table = QStringLiteral("T0101001");
    s.keyField = QStringLiteral("MCID");
    s.numericKey = true;
    s.nameField = QStringLiteral("MCName");
    // With no Code column SubtreeCode gives an empty text, which Join drops, and the client
    // patches must be called with hasCode false.
    s.hasCode = false;
    s.group = group;
    s.provider = QStringLiteral("QX_BMListMaterielClass");
    return s;
}

// Writes the key as SQL text, a bare number or a quoted string. A null or empty key becomes 0 or
// '', so the statement stays well formed and compares with that value instead of with NULL.
QString LevelTreeScheme::KeyLiteral(const Variant& key) const
{
    if (numericKey)
        return QString::number(key.IsNull() || key.IsEmpty() ? 0 : key.ToInt());
    return LevelTreeSql::Quoted(key.IsNull() || key.IsEmpty() ? QString() : key.ToString());
}

// ------------------------------------------------------------------ texts

namespace LevelTreeSql {

namespace {

// Opens the WHERE clause with the group, so callers append further conditions with AND. Trees of
// several groups share a table and may hold equal codes; without this condition a prefix match
// would reach into the others.
QString G(const LevelTreeScheme& s)
{
    return QStringLiteral(" WHERE GroupID = ") + QString::number(s.group);
}

// column = 'to' + SUBSTRING(column,len(from)+1,LEN(column)-len(from))
QString PrefixSet(const QString& column, const QString& from, const QString& to)
{
    // Only the characters after the old prefix are kept. From "01.02." to "01.03." gives '01.03.'
    // + SUBSTRING(LevelCode,7,LEN(LevelCode)-6), which turns "01.02.05." into "01.03.05.". The
    // statement's WHERE must ensure that the column starts with the old prefix, as the cut goes by
    // length alone.
    return column + QStringLiteral(" = ") + Quoted(to) + QStringLiteral(" + SUBSTRING(") + column + u',' +
           QString::number(from.size() + 1) + QStringLiteral(",LEN(") + column + QStringLiteral(")-") +
           QString::number(from.size()) + u')';
}

// The closing dot of a code keeps the match to one subtree: "01.%" finds "01." and "01.02." but
// not "010.". An empty prefix matches each row whose column is not null.
QString Like(const QString& prefix)
{
    return Quoted(prefix + u'%');
}

} // namespace

QString Quoted(const QString& text)
{
    return platform::sql::QuotedLiteral(text);
}

// Builders return an empty text for a step a scheme or a top-level node does not need; those are
// left out here, so callers can list their steps without testing.
QString Join(const QStringList& statements)
{
    QStringList kept;
    for (const QString& st : statements)
        if (!st.isEmpty())
            kept << st;
    return kept.join(QStringLiteral("\n\r"));
}

// Gives the code a row has after its level under parent grew by a digit: "01.02.03." under "01."
// becomes "01.002.03.". The parent's own code and codes outside it come back unchanged, matching
// the rows WidenForMove touches.
QString Widened(const QString& code, const QString& parent)
{
    if (code.size() > parent.size() && code.startsWith(parent))
        return parent + u'0' + code.mid(parent.size());
    return code;
}

QString GroupText(const LevelTreeScheme& s)
{
    return QStringLiteral("WHERE (GroupID = %1)  ORDER BY LevelCode").arg(s.group);
}

// Descending text order finds the highest number only because siblings share one width: at mixed
// widths "9." would sort above "10.". The level condition keeps deeper descendants out, which also
// match the prefix.
QString HighestChildText(const LevelTreeScheme& s, const QString& parent, int level)
{
    return QStringLiteral("TOP 1 WHERE GroupID = ") + QString::number(s.group) + QStringLiteral(" AND LevelCode like ") +
           Like(parent) + QStringLiteral(" AND Levels = ") + QString::number(level) +
           QStringLiteral(" ORDER BY LevelCode Desc");
}

QString ChildrenText(const LevelTreeScheme& s, const QString& parent, bool descending, const QString& skipParked)
{
    QString text = QStringLiteral("WHERE GroupID = ") + QString::number(s.group) +
                   QStringLiteral(" AND ISNULL(PLevelCode,'') = ") + Quoted(parent);
    // A parked node's own row still carries its old parent code, since ParkSubtree changes only
    // parent codes inside the subtree. Without this condition it would be counted among the
    // children it is leaving.
    if (!skipParked.isEmpty())
        text += QStringLiteral(" AND LevelCode not like ") + Like(u'-' + skipParked);
    return text + (descending ? QStringLiteral(" ORDER BY LevelCode DESC") : QStringLiteral(" ORDER BY LevelCode"));
}

// Moves the codes of a node and its descendants to a new prefix. PLevelCode is a separate step,
// PrefixRewriteParent, and both are needed for children to find their parent again.
QString PrefixRewriteLevel(const LevelTreeScheme& s, const QString& from, const QString& to)
{
    return QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET ") + PrefixSet(QStringLiteral("LevelCode"), from, to) +
           u' ' + G(s) + QStringLiteral(" AND LevelCode like ") + Like(from) + u' ';
}

// Reaches the rows below the node, whose parent codes start with its code; the node's own parent
// code is shorter and stays.
QString PrefixRewriteParent(const LevelTreeScheme& s, const QString& from, const QString& to)
{
    return QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET ") +
           PrefixSet(QStringLiteral("PLevelCode"), from, to) + u' ' + G(s) +
           QStringLiteral(" AND ISNULL(PLevelCode,'') like ") + Like(from) + u' ';
}

// Derives Code from LevelCode by dropping the closing dot, "01.02." giving "01.02". It has to
// follow the LevelCode rewrite in the batch and take the new code, or it finds no rows or copies
// old values.
QString SubtreeCode(const LevelTreeScheme& s, const QString& code)
{
    if (!s.hasCode)
        return QString();
    return QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET Code = SUBSTRING(LevelCode,1,LEN(LevelCode)-1)") +
           G(s) + QStringLiteral(" AND LevelCode like ") + Like(code) + u' ';
}

// Counts the rows below the node and sets IsLeaf to 1 when there are none, else 0. An empty code
// stands for the top of the tree, which has no row to flag, so nothing is produced.
QString RecomputeIsLeaf(const LevelTreeScheme& s, const QString& code)
{
    if (code.isEmpty())
        return QString();
    return QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET IsLeaf = CASE (SELECT COUNT(*) AS iC FROM ") +
           s.table + G(s) + QStringLiteral(" AND LevelCode Like ") + Like(code) + QStringLiteral(" AND LevelCode <> ") +
           Quoted(code) + QStringLiteral(") WHEN 0 THEN 1 ELSE 0 END") + G(s) + QStringLiteral(" AND LevelCode = ") +
           Quoted(code);
}

// Turns empty parent codes into NULL, the form top-level rows take after a move or swap. With
// inGroup false the statement covers all groups of the table.
QString NullParents(const LevelTreeScheme& s, bool inGroup)
{
    return QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET PLevelCode = NULL") +
           (inGroup ? G(s) + QStringLiteral(" AND") : QStringLiteral(" WHERE")) + QStringLiteral(" PLevelCode = ''");
}

// Finds the row by key, so it still hits the right node after a widening in the same transaction
// has changed level codes.
QString MarkNotLeaf(const LevelTreeScheme& s, const Variant& key)
{
    return QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET IsLeaf = 0 WHERE ") + s.keyField +
           QStringLiteral(" = ") + s.KeyLiteral(key);
}

// Makes room for one more digit in the numbers directly under parent: under "01.", "01.02."
// becomes "01.002.". The level is that of the children, so the parent, one level up, is not
// touched although its code matches the prefix.
QStringList WidenForNode(const LevelTreeScheme& s, const QString& parent, int level)
{
    const QString to = parent + u'0';
    const QString levels = QStringLiteral(" AND Levels >= ") + QString::number(level);
    QStringList out;
    out << QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET ") +
               PrefixSet(QStringLiteral("LevelCode"), parent, to) + u' ' + G(s) + levels +
               QStringLiteral(" AND LevelCode like ") + Like(parent) + u' ';
    // Direct children keep their parent code, because the parent's code does not change; only
    // deeper rows, whose parent is itself a widened node, need the extra "0".
    out << QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET ") +
               PrefixSet(QStringLiteral("PLevelCode"), parent, to) + u' ' + G(s) + levels +
               QStringLiteral(" AND PLevelCode IS NOT NULL AND ISNULL(PLevelCode,'') like ") + Like(parent) +
               QStringLiteral(" AND ISNULL(PLevelCode,'') <> ") + Quoted(parent);
    if (s.hasCode)
        out << QStringLiteral("UPDATE ") + s.table +
                   QStringLiteral(" SET Code = SUBSTRING(LevelCode,1,LEN(LevelCode)-1)") + G(s) + levels +
                   QStringLiteral(" AND LevelCode like ") + Like(parent) + u' ';
    return out;
}

// Same widening as WidenForNode without a level at hand: the parent is left out by comparing its
// code instead.
QStringList WidenForMove(const LevelTreeScheme& s, const QString& parent)
{
    const QString to = parent + u'0';
    QStringList out;
    out << QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET ") +
               PrefixSet(QStringLiteral("LevelCode"), parent, to) + u' ' + G(s) +
               QStringLiteral(" AND LevelCode like ") + Like(parent) + QStringLiteral("  AND LevelCode <> ") +
               Quoted(parent);
    out << QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET ") +
               PrefixSet(QStringLiteral("PLevelCode"), parent, to) + u' ' + G(s) +
               QStringLiteral(" AND PLevelCode like ") + Like(parent) + QStringLiteral("  AND PLevelCode <> ") +
               Quoted(parent);
    out << SubtreeCode(s, parent);
    return out;
}

// Expects the codes in ascending order and numbers them from 1 at the width of their count. With
// width 2, children "01.", "03.", "04." give the steps "03." to "02." and "04." to "03.". Codes
// already in place are not listed, so a sequence without gaps gives an empty plan.
QList<Renamed> RenumberPlan(const QString& parent, const QStringList& childCodes)
{
    QList<Renamed> plan;
    const int width = LevelCodeRule().Width(int(childCodes.size()));
    for (int r = 0; r < childCodes.size(); ++r) {
        const QString expected = LevelCodeRule::ChildCode(parent, r + 1, width);
        if (childCodes[r] != expected)
            plan.append({childCodes[r], expected});
    }
    return plan;
}

QStringList RenumberStatements(const LevelTreeScheme& s, const QList<Renamed>& plan)
{
    QStringList out;
    // The plan's order matters: closing a gap upwards frees each code before the next sibling
    // takes it. Moving "04." to "03." while the old "03." is still there would merge two subtrees,
    // and no later prefix match could part them.
    for (const Renamed& r : plan) {
        out << PrefixRewriteLevel(s, r.from, r.to);
        out << SubtreeCode(s, r.to);
        out << PrefixRewriteParent(s, r.from, r.to);
    }
    return out;
}

// Deletes the node with its descendants. Dependent rows go first, since their subquery finds the
// keys in the tree's table; after the tree rows are gone it would find none. The parent's leaf
// flag is recounted last, when the subtree no longer counts.
QStringList DeleteSubtreeFirst(const LevelTreeScheme& s, const QString& code, const QString& parent)
{
    QStringList out;
    const QString subtree = G(s) + QStringLiteral(" AND LevelCode Like ") + Like(code);
    // Tables of other rows are declared writes of the batch (the tree's
    // provider declares them).
    QStringList declared;
    for (const auto& dependent : s.dependents)
        declared << dependent.first;
    // The declaration is an SQL line comment put before the first statement only; its line break
    // keeps the DELETE from becoming part of the comment.
    for (const auto& [table, column] : s.dependents)
        out << (out.isEmpty() ? QStringLiteral("-- writes: ") + declared.join(QStringLiteral(", ")) + u'\n'
                              : QString()) +
                   QStringLiteral("DELETE ") + table + QStringLiteral(" WHERE ") + column + QStringLiteral(" IN (SELECT ") +
                   s.keyField + QStringLiteral(" FROM ") + s.table + subtree + u')';
    out << QStringLiteral("DELETE ") + s.table + subtree;
    out << RecomputeIsLeaf(s, parent);
    return out;
}

// Exchanges two subtrees in three moves, a to parked, b to a, parked to b. Swapping "01.01." and
// "01.02." parks the first under "01.01.-", so its row "01.01.03." waits as "01.01.-03.". Without
// that detour both subtrees would share a prefix after the first move.
QStringList SwapSiblings(const LevelTreeScheme& s, const QString& a, const QString& b)
{
    const QString parked = a + u'-';
    QStringList out;
    out << PrefixRewriteLevel(s, a, parked);
    out << QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET ") +
               PrefixSet(QStringLiteral("PLevelCode"), a, parked) + u' ' + G(s) +
               QStringLiteral(" AND PLevelCode like ") + Like(a) + u' ';
    out << PrefixRewriteLevel(s, b, a);
    out << PrefixRewriteParent(s, b, a);
    // The prefix now includes the "-", so rows that have just arrived under a do not match.
    out << PrefixRewriteLevel(s, parked, b);
    out << PrefixRewriteParent(s, parked, b);
    out << SubtreeCode(s, a);
    out << SubtreeCode(s, b);
    out << NullParents(s, false);
    return out;
}

// Puts "-" before the subtree's codes, so that renumbering the remaining siblings cannot match
// them. The root's own PLevelCode does not start with its code and stays as it was; PlaceParked
// sets it later.
QStringList ParkSubtree(const LevelTreeScheme& s, const QString& code)
{
    return {QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET LevelCode = '-' + LevelCode") + G(s) +
                QStringLiteral(" AND LevelCode like ") + Like(code) + u' ',
            QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET PLevelCode = '-' + PLevelCode") + G(s) +
                QStringLiteral(" AND PLevelCode like ") + Like(code) + u' '};
}

// Brings a parked subtree to its new code, shifting levels by levelDelta, which may be negative,
// and exchanging the ancestors' part of the full names. Then the root row, found by key, gets its
// new parent code and a full name built from its own name.
QStringList PlaceParked(const LevelTreeScheme& s, const Variant& key, const QString& code, const QString& newCode,
                        const QString& newParent, int levelDelta, const QString& oldPrefix, const QString& newPrefix)
{
    const QString parked = u'-' + code;
    QString fullName;
    const QString lenOld = QStringLiteral("LEN(") + Quoted(oldPrefix) + u')';
    // Four cases: exchange the old prefix, remove it, add a new one, or leave full names alone
    // when both are empty. The cut also skips the separator: with an old prefix of 3 characters
    // and a separator of 1 it starts at character 5. SUBSTRING stops at the end of the text, so
    // the slightly generous length is harmless.
    if (!oldPrefix.isEmpty() && !newPrefix.isEmpty())
        fullName = QStringLiteral(" FullName = ") + Quoted(newPrefix + s.separator) +
                   QStringLiteral(" + SUBSTRING(FullName,") + lenOld + QStringLiteral(" + ") +
                   QString::number(s.separator.size() + 1) + QStringLiteral(",LEN(FullName)-") + lenOld +
                   QStringLiteral("), ");
    else if (!oldPrefix.isEmpty())
        fullName = QStringLiteral(" FullName = SUBSTRING(FullName,") + lenOld + QStringLiteral(" + ") +
                   QString::number(s.separator.size() + 1) + QStringLiteral(",LEN(FullName)-") + lenOld +
                   QStringLiteral("), ");
    else if (!newPrefix.isEmpty())
        fullName = QStringLiteral(" FullName = ") + Quoted(newPrefix + s.separator) +
                   QStringLiteral(" + ISNULL(FullName,''), ");
    QStringList out;
    out << QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET ") +
               PrefixSet(QStringLiteral("LevelCode"), parked, newCode) + u',' + fullName +
               QStringLiteral(" Levels = Levels + ") + QString::number(levelDelta) + u' ' + G(s) +
               QStringLiteral(" AND LevelCode like ") + Like(parked) + u' ';
    out << PrefixRewriteParent(s, parked, newCode);
    const QString ownName = newPrefix.isEmpty()
                                ? s.nameField
                                : Quoted(newPrefix + s.separator) + QStringLiteral(" + ") + s.nameField;
    // At the top newParent is empty and is written as ''; MoveSubtree ends its batch with
    // NullParents to turn it into NULL.
    out << QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET LevelCode = ") + Quoted(newCode) +
               QStringLiteral(", PLevelCode = ") + Quoted(newParent) + QStringLiteral(", FULLName = ") + ownName +
               QStringLiteral("  WHERE ") + s.keyField + QStringLiteral(" = ") + s.KeyLiteral(key);
    return out;
}

// Replaces the prefix in the full names below a node; the level condition leaves out the node
// itself. With both prefixes present the old separator stays in the kept tail, so none is added.
// With an empty new prefix the cut starts after the separator, and with an empty old one a
// separator is inserted.
QString FullNameRewrite(const LevelTreeScheme& s, const QString& code, int level, const QString& oldPrefix,
                        const QString& newPrefix)
{
    const QString lenOld = QStringLiteral("LEN(") + Quoted(oldPrefix) + u')';
    QString set;
    if (oldPrefix.isEmpty())
        set = Quoted(newPrefix + s.separator) + QStringLiteral(" + ISNULL(FullName,'')");
    else
        set = Quoted(newPrefix) + QStringLiteral(" + SUBSTRING(FullName,") + lenOld + QStringLiteral(" + ") +
              QString::number(newPrefix.isEmpty() ? s.separator.size() + 1 : 1) + QStringLiteral(",LEN(FullName)-") +
              lenOld + u')';
    return QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET FullName = ") + set + G(s) +
           QStringLiteral(" AND Levels > ") + QString::number(level) + QStringLiteral(" AND LevelCode like ") +
           Like(code) + u' ';
}

} // namespace LevelTreeSql

// ------------------------------------------------------------------ nodes

LevelNode LevelNode::FromRow(const platform::ClientDataSet& ds, const LevelTreeScheme& s)
{
    // Reads the dataset's current row, so the caller must have positioned it on the node.
    LevelNode n;
    n.key = ds.FieldByName(s.keyField).Value();
    n.levelCode = ds.FieldByName(QStringLiteral("LevelCode")).AsString();
    n.parentCode = ds.FieldByName(QStringLiteral("PLevelCode")).AsString();
    n.levels = ds.FieldByName(QStringLiteral("Levels")).AsInteger();
    n.name = ds.FieldByName(s.nameField).AsString();
    n.fullName = ds.FieldByName(QStringLiteral("FullName")).AsString();
    n.inFull = ds.FieldByName(QStringLiteral("InFull")).AsBoolean();
    return n;
}

// ------------------------------------------------------------------ operations

LevelTreeOps::LevelTreeOps(platform::remote::ServerConnection& server, LevelTreeScheme scheme)
    : m_server(server), m_scheme(std::move(scheme))
{
}

namespace {

QString LastError(platform::remote::ServerConnection& server)
{
    const Variant text = server.Call(QStringLiteral("GetLastErrorInfo"));
    return text.IsEmpty() || text.IsNull() ? QString() : text.ToString();
}

// Reduces an error of the call to a plain platform::Error with the same message, so callers meet
// one type whatever the connection threw.
void Plain(platform::remote::ServerConnection& server, const QString& method, const platform::VariantArray& args = {})
{
    try {
        server.Call(method, args);
    } catch (const platform::Error& e) {
        throw platform::Error(e.Message());
    }
}

} // namespace

void LevelTreeOps::Begin()
{
    Plain(m_server, QStringLiteral("BeginTrans"));
}

void LevelTreeOps::Commit()
{
    Plain(m_server, QStringLiteral("CommitTrans"));
}

void LevelTreeOps::Rollback()
{
    // Errors are swallowed because this runs while another exception is being handled;
    // InTransaction then rethrows the one that tells what went wrong.
    try {
        m_server.Call(QStringLiteral("RollbackTrans"));
    } catch (...) {
    }
}

// Sends the statements as one batch. A batch can fail in two ways, by an exception of the call or
// by a text left in GetLastErrorInfo; both end in a platform::Error, so the enclosing transaction
// rolls back.
void LevelTreeOps::Execute(const QStringList& statements)
{
    QString batch = LevelTreeSql::Join(statements);
    // Tested before the declaration line is added, as the text would not be empty afterwards. An
    // empty renumbering plan ends here without a server call.
    if (batch.trimmed().isEmpty())
        return;
    // The tree's table (and the dependents' tables) are declared writes:
    // the tree's provider declares them.
    QStringList declared{m_scheme.table};
    for (const auto& dependent : m_scheme.dependents)
        declared << dependent.first;
    batch = QStringLiteral("-- writes: ") + declared.join(QStringLiteral(", ")) + u'\n' + batch;
    if (trace)
        trace(QStringLiteral("batch"), batch);
    Plain(m_server, QStringLiteral("ExecuteBatch"), {Variant(batch)});
    const QString error = LastError(m_server);
    if (!error.isEmpty())
        throw platform::Error(error);
}

QStringList LevelTreeOps::ReadCodes(const QString& commandText)
{
    if (trace)
        trace(QStringLiteral("read"), commandText);
    platform::ClientDataSet ds;
    ds.SetRemoteServer(&m_server);
    ds.SetProviderName(m_scheme.provider);
    // The text holds conditions and order but no SELECT; the scheme's provider completes it. The
    // codes are returned in the order of that query.
    ds.SetCommandText(commandText);
    ds.Open();
    QStringList codes;
    for (ds.First(); !ds.Eof(); ds.Next())
        codes << ds.FieldByName(QStringLiteral("LevelCode")).AsString();
    return codes;
}

// Only reads and computes; when the second value is true the caller must widen the siblings before
// using the code. Gaps below the highest number are not filled.
LevelTreeOps::NewCode LevelTreeOps::NextChildCodeByMax(const QString& parent, int level)
{
    const QStringList highest = ReadCodes(LevelTreeSql::HighestChildText(m_scheme, parent, level));
    // The hook is cleared before it is called, so it runs once, between reading the codes and any
    // write based on them.
    if (afterCodeRead)
        std::exchange(afterCodeRead, nullptr)();
    if (highest.isEmpty())
        return {parent + QStringLiteral("01."), false};
    // For parent "01." and highest "01.09." the segment is "09", so the next is number 10 at width
    // 2, "01.10.", without widening. After "01.99." the number 100 needs three digits and widening
    // is reported.
    const QString segment = highest.first().mid(parent.size()).chopped(1);
    const int number = segment.toInt() + 1;
    const int width = int(segment.size());
    return {LevelCodeRule::ChildCode(parent, number, width), QString::number(number).size() > width};
}

// Takes the count of children plus one as the number, which is free only while the children are
// numbered without gaps; RenumberChildren and MoveSubtree restore that after a node leaves.
LevelTreeOps::NewCode LevelTreeOps::NextChildCodeByCount(const QString& parent)
{
    const QStringList children = ReadCodes(LevelTreeSql::ChildrenText(m_scheme, parent, true));
    if (afterCodeRead)
        std::exchange(afterCodeRead, nullptr)();
    if (children.isEmpty())
        return {parent + QStringLiteral("01."), false};
    const int number = int(children.size()) + 1;
    const int width = m_scheme.Codes().Width(number);
    // The query is descending, so the first code is the highest. The 1 taken off is the closing
    // dot: "01.09." under "01." gives 6 - 3 - 1 = 2 digits.
    const int highestWidth = int(children.first().size() - parent.size() - 1);
    return {LevelCodeRule::ChildCode(parent, number, width), width != highestWidth};
}

// Opens no transaction of its own. The returned plan tells which codes changed, in the order they
// were changed.
QList<LevelTreeSql::Renamed> LevelTreeOps::RenumberChildren(const QString& parent, const QString& skipParked)
{
    const QStringList children = ReadCodes(LevelTreeSql::ChildrenText(m_scheme, parent, false, skipParked));
    const QList<LevelTreeSql::Renamed> plan = LevelTreeSql::RenumberPlan(parent, children);
    Execute(LevelTreeSql::RenumberStatements(m_scheme, plan));
    return plan;
}

// Begin stands outside the try, so a failed start is not rolled back; a failed commit is. The
// result of f is handed out only after the commit, and the first exception reaches the caller.
template <typename F>
auto LevelTreeOps::InTransaction(F&& f)
{
    Begin();
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            Commit();
        } else {
            auto result = f();
            Commit();
            return result;
        }
    } catch (...) {
        Rollback();
        throw;
    }
}

void LevelTreeOps::DeleteSubtree(const LevelNode& node)
{
    InTransaction([&] {
        Execute(LevelTreeSql::DeleteSubtreeFirst(m_scheme, node.levelCode, node.parentCode));
        // Reads the children after the delete, so the removed node is no longer counted and its
        // gap is closed.
        RenumberChildren(node.parentCode);
    });
}

void LevelTreeOps::SwapSiblingSubtrees(const QString& a, const QString& b)
{
    // Siblings have the same ancestors and level, so full names, levels and leaf flags stay valid
    // and only codes change.
    InTransaction([&] { Execute(LevelTreeSql::SwapSiblings(m_scheme, a, b)); });
}

// Moves a subtree to the end of the target's children and returns its final code. The work takes
// two batches because the source's children must be read after parking. The target must lie
// outside the moved subtree, whose codes are all parked.
QString LevelTreeOps::MoveSubtree(const LevelNode& node, const QString& targetCode, const QString& targetPrefix,
                                  int targetChildLevel)
{
    return InTransaction([&] {
        QString parent = node.parentCode;
        QString code = node.levelCode;
        QString target = targetCode;
        const QString oldPrefix = m_scheme.Codes().ParentPrefix(node.fullName, node.name);
        NewCode next = NextChildCodeByCount(target);
        QStringList first;
        if (next.widened) {
            first << LevelTreeSql::WidenForMove(m_scheme, target);
            // Widening may already have changed the codes of the source when it lies below the
            // target, so the local copies must follow; otherwise the parking would match no rows.
            parent = LevelTreeSql::Widened(parent, target);
            code = LevelTreeSql::Widened(code, target);
        }
        first << LevelTreeSql::ParkSubtree(m_scheme, code);
        Execute(first);

        // The source parent's children close the gap; a target below one of
        // them follows its new code.
        const QList<LevelTreeSql::Renamed> plan =
            LevelTreeSql::RenumberPlan(parent, ReadCodes(LevelTreeSql::ChildrenText(m_scheme, parent, false, code)));
        QStringList second = LevelTreeSql::RenumberStatements(m_scheme, plan);
        for (const LevelTreeSql::Renamed& r : plan) {
            // Example: "01.01." moves under "01.02.". Closing the gap makes "01.02." into
            // "01.01.", so the target becomes "01.01." and the planned code "01.02.01." becomes
            // "01.01.01.". Siblings do not contain each other, so one match is enough.
            if (target.startsWith(r.from)) {
                target = r.to + target.mid(r.from.size());
                next.code = r.to + next.code.mid(r.from.size());
                break;
            }
        }
        second << LevelTreeSql::PlaceParked(m_scheme, node.key, code, next.code, target,
                                            targetChildLevel - node.levels, oldPrefix, targetPrefix);
        second << LevelTreeSql::SubtreeCode(m_scheme, next.code);
        // Both leaf flags are counted after the placing, when the target has gained the subtree
        // and the old parent has lost it.
        second << LevelTreeSql::RecomputeIsLeaf(m_scheme, target);
        second << LevelTreeSql::RecomputeIsLeaf(m_scheme, parent);
        second << LevelTreeSql::NullParents(m_scheme, true);
        Execute(second);
        return next.code;
    });
}

// ------------------------------------------------------------------ client patches

namespace LevelTreePatch {

namespace {

// Runs edit over every row with the index off, so that changed codes do
// not reorder the rows under the walk; the rows carry no pending change
// afterwards.
template <typename F>
void EachRow(platform::ClientDataSet& ds, F&& edit)
{
    const QString index = ds.IndexFieldNames();
    ds.DisableControls();
    ds.SetIndexFieldNames(QString());
    try {
        for (ds.First(); !ds.Eof(); ds.Next())
            edit();
    } catch (...) {
        // A failure does not undo the rows edited before it; the index and controls are restored
        // and the exception goes on.
        ds.SetIndexFieldNames(index);
        ds.MergeChangeLog();
        ds.EnableControls();
        throw;
    }
    ds.SetIndexFieldNames(index);
    ds.MergeChangeLog();
    ds.EnableControls();
}

// Leaves the row in edit so that several fields share one post, which the caller must do. An empty
// text is stored as null, in line with NullParents on the server.
void SetText(platform::ClientDataSet& ds, const QString& field, const QString& value)
{
    platform::Field& f = ds.FieldByName(field);
    if (ds.State() != platform::dsEdit)
        ds.Edit();
    if (value.isEmpty())
        f.Clear();
    else
        f.SetAsString(value);
}

// Rewrites the prefix from → to of LevelCode and PLevelCode on the current
// row; true when LevelCode changed.
bool Rewrite(platform::ClientDataSet& ds, const QString& from, const QString& to)
{
    const QString code = ds.FieldByName(QStringLiteral("LevelCode")).AsString();
    const QString parent = ds.FieldByName(QStringLiteral("PLevelCode")).AsString();
    bool changed = false;
    if (code.startsWith(from)) {
        SetText(ds, QStringLiteral("LevelCode"), to + code.mid(from.size()));
        changed = true;
    }
    if (!parent.isEmpty() && parent.startsWith(from))
        SetText(ds, QStringLiteral("PLevelCode"), to + parent.mid(from.size()));
    return changed;
}

// Posts only a row that was put in edit, so rows outside the patched subtree are left untouched.
// Code is taken from LevelCode after its rewrite.
void Finish(platform::ClientDataSet& ds, bool codeChanged, bool hasCode)
{
    if (codeChanged && hasCode)
        SetText(ds, QStringLiteral("Code"),
                LevelCodeRule::CodeOf(ds.FieldByName(QStringLiteral("LevelCode")).AsString()));
    if (ds.State() == platform::dsEdit)
        ds.Post();
}

} // namespace

// Repeats the three moves of SwapSiblings, each as a full pass. Code is not derived from the
// parked codes, which last only until the third pass.
void Swap(platform::ClientDataSet& ds, const QString& a, const QString& b, bool hasCode)
{
    const QString parked = a + u'-';
    EachRow(ds, [&] {
        Rewrite(ds, a, parked);
        Finish(ds, false, hasCode);
    });
    EachRow(ds, [&] { Finish(ds, Rewrite(ds, b, a), hasCode); });
    EachRow(ds, [&] { Finish(ds, Rewrite(ds, parked, b), hasCode); });
}

void Widen(platform::ClientDataSet& ds, const QString& parent, bool hasCode)
{
    EachRow(ds, [&] {
        const QString code = ds.FieldByName(QStringLiteral("LevelCode")).AsString();
        const QString up = ds.FieldByName(QStringLiteral("PLevelCode")).AsString();
        // The parent and rows outside it are passed over before any edit begins.
        if (code.size() <= parent.size() || !code.startsWith(parent))
            return;
        SetText(ds, QStringLiteral("LevelCode"), LevelTreeSql::Widened(code, parent));
        if (up != parent && !up.isEmpty())
            SetText(ds, QStringLiteral("PLevelCode"), LevelTreeSql::Widened(up, parent));
        Finish(ds, true, hasCode);
    });
}

// Covers the rows strictly below code, not the node itself. The rule decides how the old prefix is
// recognised, so it must be the one the server's rewrite followed, or the copy would differ from
// the table.
void FullNames(platform::ClientDataSet& ds, const QString& code, const QString& oldPrefix, const QString& newPrefix,
               const LevelCodeRule& rule)
{
    EachRow(ds, [&] {
        const QString own = ds.FieldByName(QStringLiteral("LevelCode")).AsString();
        if (own.size() <= code.size() || !own.startsWith(code))
            return;
        SetText(ds, QStringLiteral("FullName"),
                rule.RewriteFullName(ds.FieldByName(QStringLiteral("FullName")).AsString(), oldPrefix, newPrefix));
        ds.Post();
    });
}

} // namespace LevelTreePatch
