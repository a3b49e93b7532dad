#pragma once
// Coded level trees: the batches that keep a tree consistent on the
// server, over the level-code rule of LevelCodes.h (the dotted path codes
// "01.03.", their width and the full names).
//
// A tree is the rows of one level group of a table. Code is LevelCode
// without its final point, Levels the number of segments, PLevelCode the
// parent's code (NULL at the top), IsLeaf true exactly without children.
//
// LevelTreeSql writes the statements (one builder for every table: the
// scheme names table, key, name column, Code column, group and
// separator); LevelTreeOps runs each operation as one server transaction
// whose code-computing reads happen inside it. No statement gives two rows
// of a group one LevelCode even for a moment: subtrees are parked under
// "-" or "A-" before their codes are taken, renumbering moves each child
// into the number its predecessor freed, and widening puts a "0" into every
// code below a parent at once. A second session that computed the same
// code fails on the unique index (GroupID, LevelCode) and its whole
// operation is rolled back.

#include "framework/common/levels/LevelCodes.h"
#include "platform/core/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {
class ClientDataSet;
namespace remote {
class ServerConnection;
}
} // namespace platform

struct LevelTreeScheme {
    QString table = QStringLiteral("T0110100");
    QString keyField = QStringLiteral("ID");
    bool numericKey = false;  // MCID: a bare number; ID: a quoted text
    QString nameField = QStringLiteral("Name");
    bool hasCode = true;      // a Code column that follows LevelCode
    int group = 0;
    QString separator = QStringLiteral(" - ");
    QString provider = QStringLiteral("QX_DMLevel");  // the reads
    // Rows of other tables deleted with a subtree: "DELETE table WHERE
    // column IN (keys of the subtree)" before the subtree's own delete.
    QList<QPair<QString, QString>> dependents;

    // Voucher template classes and other generic groups of T0110100.
    static LevelTreeScheme Levels(int group);
    // Districts: group 10 of T0110100, full names joined without separator.
    static LevelTreeScheme Districts();
    // Voucher summary texts: group 20 of T0110100 through QX_FINBaseSummary,
    // deleting their T0102031 rows with them.
    static LevelTreeScheme Summaries();
    // Item classes of T0101001 (10 main, 20 secondary).
    static LevelTreeScheme MaterialClasses(int group);

    QString KeyLiteral(const platform::Variant& key) const;
    // The code and full-name rule of the scheme's trees: no root, the
    // scheme's separator, full names cut by length (as the batches' SQL
    // does).
    LevelCodeRule Codes() const { return LevelCodeRule::LevelGroups(separator); }
};

// Pure text and code computations.
namespace LevelTreeSql {

// 'text' with embedded quotes doubled.
QString Quoted(const QString& text);
// Statements of one batch are joined by a line feed and a carriage return.
QString Join(const QStringList& statements);

// A code in which every code below parent got a "0" right after parent.
QString Widened(const QString& code, const QString& parent);

// ---- reads (command texts of the scheme's provider)
QString GroupText(const LevelTreeScheme& s);
QString HighestChildText(const LevelTreeScheme& s, const QString& parent, int level);
// Children of parent; skipParked excludes a subtree parked as "-" + code.
QString ChildrenText(const LevelTreeScheme& s, const QString& parent, bool descending,
                     const QString& skipParked = QString());

// ---- statements
QString PrefixRewriteLevel(const LevelTreeScheme& s, const QString& from, const QString& to);
QString PrefixRewriteParent(const LevelTreeScheme& s, const QString& from, const QString& to);
QString SubtreeCode(const LevelTreeScheme& s, const QString& code);  // empty without a Code column
QString RecomputeIsLeaf(const LevelTreeScheme& s, const QString& code); // empty for the top
QString NullParents(const LevelTreeScheme& s, bool inGroup);
QString MarkNotLeaf(const LevelTreeScheme& s, const platform::Variant& key);
// Widening below parent: from the node dialog (level = level of the
// parent's children) or from a move.
QStringList WidenForNode(const LevelTreeScheme& s, const QString& parent, int level);
QStringList WidenForMove(const LevelTreeScheme& s, const QString& parent);
// The renumbering of children given in code order.
struct Renamed {
    QString from, to;
};
QList<Renamed> RenumberPlan(const QString& parent, const QStringList& childCodes);
QStringList RenumberStatements(const LevelTreeScheme& s, const QList<Renamed>& plan);
QStringList DeleteSubtreeFirst(const LevelTreeScheme& s, const QString& code, const QString& parent);
QStringList SwapSiblings(const LevelTreeScheme& s, const QString& a, const QString& b);
QStringList ParkSubtree(const LevelTreeScheme& s, const QString& code);
// The parked subtree of code to newCode under newParent: levels by delta,
// full names from the old parent prefix to the new one.
QStringList PlaceParked(const LevelTreeScheme& s, const platform::Variant& key, const QString& code,
                        const QString& newCode, const QString& newParent, int levelDelta, const QString& oldPrefix,
                        const QString& newPrefix);
// Full names of the descendants of code (level) after its children prefix
// changed.
QString FullNameRewrite(const LevelTreeScheme& s, const QString& code, int level, const QString& oldPrefix,
                        const QString& newPrefix);

} // namespace LevelTreeSql

// One node as the operations need it.
struct LevelNode {
    platform::Variant key;
    QString levelCode;
    QString parentCode;
    int levels = 1;
    QString name;
    QString fullName;
    bool inFull = false;

    // From the current row of a tree dataset of the scheme.
    static LevelNode FromRow(const platform::ClientDataSet& ds, const LevelTreeScheme& s);
};

// The operations on the server of a connection.
class LevelTreeOps {
public:
    LevelTreeOps(platform::remote::ServerConnection& server, LevelTreeScheme scheme);

    const LevelTreeScheme& Scheme() const { return m_scheme; }

    // ---- the pieces (inside a transaction of the caller)
    void Begin();
    void Commit();
    void Rollback();  // never throws
    // Runs a batch; a non-empty error text of the server is raised.
    void Execute(const QStringList& statements);
    // Codes of the rows a command text of the provider returns.
    QStringList ReadCodes(const QString& commandText);

    struct NewCode {
        QString code;
        bool widened = false;
    };
    NewCode NextChildCodeByMax(const QString& parent, int level);
    NewCode NextChildCodeByCount(const QString& parent);
    // Renumbers the children of parent (skipping a parked subtree) and
    // returns what was renamed.
    QList<LevelTreeSql::Renamed> RenumberChildren(const QString& parent, const QString& skipParked = QString());

    // ---- whole operations, each one transaction (rolled back and raised
    // on any failure)
    void DeleteSubtree(const LevelNode& node);
    void SwapSiblingSubtrees(const QString& a, const QString& b);
    // Moves node under the target (empty code: to the top level); the
    // target's children prefix and level of its children are given.
    // Returns the node's new code.
    QString MoveSubtree(const LevelNode& node, const QString& targetCode, const QString& targetPrefix,
                        int targetChildLevel);

    // Test hook: runs after the first code-computing read of an operation.
    std::function<void()> afterCodeRead;
    // Bench hook: every read (kind "read", the command text) and batch
    // (kind "batch", its text) as it goes to the server.
    std::function<void(const QString& kind, const QString& text)> trace;

private:
    template <typename F>
    auto InTransaction(F&& f);

    platform::remote::ServerConnection& m_server;
    LevelTreeScheme m_scheme;
};

// The client's copy of a tree after a committed operation: the same change
// made to the rows of a dataset in code order, without change log.
namespace LevelTreePatch {

// A swap of the sibling subtrees a and b.
void Swap(platform::ClientDataSet& ds, const QString& a, const QString& b, bool hasCode);
// Every code below parent widened by a "0".
void Widen(platform::ClientDataSet& ds, const QString& parent, bool hasCode);
// The full names of the rows strictly below code after its children prefix
// changed from oldPrefix to newPrefix.
void FullNames(platform::ClientDataSet& ds, const QString& code, const QString& oldPrefix, const QString& newPrefix,
               const LevelCodeRule& rule);

} // namespace LevelTreePatch
