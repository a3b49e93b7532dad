// The level tree batches on the in-process server of a temporary account
// set, on both backends. A small model (ordered children, names, InFull)
// gives every row's expected code, parent, depth, leaf flag and full name
// independently of the batch builder; after each operation the stored
// group must equal it.

#include "framework/common/levels/LevelTree.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/PluginFixture.h"

#include <QThread>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <random>
#include <gtest/gtest.h>

using platform::Variant;

namespace {

// ---- the model

struct Model {
    // Nodes refer to each other by index into the nodes vector: parent is -1 at the top level, and
    // the order of children gives the numbers in the codes. A deleted node only loses alive, so
    // the indexes held elsewhere stay valid.
    struct Node {
        QString id;
        QString name;
        bool inFull = false;
        int parent = -1;
        std::vector<int> children;
        bool alive = true;
    };
    // Append only: nothing is erased here, so an index returned by Add means the same node for the
    // whole test.
    std::vector<Node> nodes;
    std::vector<int> top;
    QString separator = QStringLiteral(" - ");

    // The returned reference may point into an element of nodes, so a push_back on nodes can leave
    // it dangling. Fetch it again after adding a node.
    std::vector<int>& ChildrenOf(int parent) { return parent < 0 ? top : nodes[parent].children; }
    // Appends the node as the last child of parent (-1 for the top level) and returns its index.
    int Add(int parent, const QString& name, bool inFull)
    {
        Node n;
        // Stored rows are looked up by the text of their key, so the braces and upper case must
        // match the form in which the key is read back.
        n.id = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        n.name = name;
        n.inFull = inFull;
        n.parent = parent;
        nodes.push_back(n);
        const int index = int(nodes.size()) - 1;
        // Looked up after the push_back, which may have moved the parent's child list.
        ChildrenOf(parent).push_back(index);
        return index;
    }
    // Marks a whole subtree dead without unlinking it; Delete takes the root out of its sibling
    // list first, which is what removes the subtree from Rows.
    void Kill(int index)
    {
        nodes[index].alive = false;
        for (int c : nodes[index].children)
            Kill(c);
    }
    // Later siblings slide down one place when the entry is erased, so their codes and those of
    // their descendants change with no further work in the model.
    void Delete(int index)
    {
        auto& siblings = ChildrenOf(nodes[index].parent);
        siblings.erase(std::find(siblings.begin(), siblings.end(), index));
        Kill(index);
    }
    // The node becomes the last child of target, and its own child list goes with it untouched.
    // The target must not lie in the moved subtree, or the parent links would form a ring; the
    // random test asks Below first.
    void Move(int index, int target)
    {
        auto& siblings = ChildrenOf(nodes[index].parent);
        siblings.erase(std::find(siblings.begin(), siblings.end(), index));
        nodes[index].parent = target;
        ChildrenOf(target).push_back(index);
    }
    // The sum of the node's position and offset must stay inside the sibling list; it is not
    // checked here. Subtrees follow their roots because only two indexes change places.
    void Swap(int index, int offset)
    {
        auto& siblings = ChildrenOf(nodes[index].parent);
        const auto at = std::find(siblings.begin(), siblings.end(), index) - siblings.begin();
        std::swap(siblings[at], siblings[at + offset]);
    }
    // Climbs the parent links until -1. A node counts as below itself, so this one test also rules
    // out a move onto the node itself.
    bool Below(int index, int ancestor) const
    {
        for (int p = index; p >= 0; p = nodes[p].parent)
            if (p == ancestor)
                return true;
        return false;
    }

    // What the table should hold for one node. Nothing of it is kept between steps: Rows derives
    // it afresh from the shape of the tree.
    struct Row {
        QString levelCode, parentCode, fullName, name;
        int levels = 0;
        bool leaf = false, inFull = false;
    };
    // Every live node's expected row, in code order.
    std::vector<std::pair<QString, Row>> Rows() const
    {
        std::vector<std::pair<QString, Row>> out;
        Walk(top, QString(), QString(), 1, out);
        return out;
    }
    // Depth-first, parent before children. The code carries the path of numbers, while prefix
    // carries only the names that ancestors pass on, so the two can differ in depth.
    void Walk(const std::vector<int>& children, const QString& code, const QString& prefix, int depth,
              std::vector<std::pair<QString, Row>>& out) const
    {
        const int n = int(children.size());
        // Worked out here rather than taken from LevelCodeRule, so that a mistake there cannot
        // hide in the expected values. 99 children give two digits, 100 give three, and all
        // siblings share the width.
        const int width = n < 100 ? 2 : int(QString::number(n).size());
        for (int r = 0; r < n; ++r) {
            const Node& node = nodes[children[r]];
            Row row;
            // With 100 children under "01.", the fifth (r = 4) becomes "01.005."; with 99 it is
            // "01.05.".
            row.levelCode = code + QStringLiteral("%1.").arg(r + 1, width, 10, QLatin1Char('0'));
            row.parentCode = code;
            row.name = node.name;
            row.fullName = prefix.isEmpty() ? node.name : prefix + separator + node.name;
            row.levels = depth;
            row.leaf = node.children.empty();
            row.inFull = node.inFull;
            out.emplace_back(node.id, row);
            // A node with inFull off hands down the prefix it received, so its name is missing
            // below it. In ParentWith, "c5" is such a node: its own full name is "P - c5", but its
            // child's is "P - c5a".
            Walk(node.children, row.levelCode, node.inFull ? row.fullName : prefix, depth + 1, out);
        }
    }
    // Rebuilds all rows to find one, which is fine for small trees. A deleted node is not among
    // them and yields an empty Row.
    Row RowOf(int index) const
    {
        for (const auto& [id, row] : Rows())
            if (id == nodes[index].id)
                return row;
        return {};
    }
};

// ---- the server side

class LevelTreeOnServer : public frameworktest::FrameworkSetTest {
public:
    // ops is bound to the server object when it is built, so it comes after both start calls. If
    // StartPlugin returns false, ops stays null.
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        StartFramework();
        ops = std::make_unique<LevelTreeOps>(*QXDllExport::AppServer, LevelTreeScheme::Levels(Group));
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }

    // Used both in the scheme, whose statements filter on GroupID, and in the rows inserted by
    // hand; the two must agree or the operations would not see the seeded rows.
    static constexpr int Group = 21;

    // Writes the model's rows straight into the table (set-up only).
    void Seed(const Model& m)
    {
        QStringList values;
        for (const auto& [id, r] : m.Rows())
            values << QStringLiteral("(%1, %2, 0, %3, %4, %5, %6, %7, %8, %9, %10, 0)")
                          .arg(LevelTreeSql::Quoted(id))
                          .arg(Group)
                          .arg(LevelTreeSql::Quoted(LevelCodeRule::CodeOf(r.levelCode)), LevelTreeSql::Quoted(r.name),
                               LevelTreeSql::Quoted(r.fullName), LevelTreeSql::Quoted(r.levelCode),
                               r.parentCode.isEmpty() ? QStringLiteral("NULL") : LevelTreeSql::Quoted(r.parentCode))
                          .arg(r.levels)
                          .arg(r.leaf ? 1 : 0)
                          .arg(r.inFull ? 1 : 0);
        // Rows go in by batches of 500 to bound the length of one statement. An empty model gives
        // no values and so sends nothing.
        for (qsizetype at = 0; at < values.size(); at += 500)
            Db().Execute(QStringLiteral("INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, "
                                        "PLevelCode, Levels, IsLeaf, InFull, Frozen) VALUES ") +
                         values.mid(at, 500).join(u','));
    }

    // The group as stored, by ID.
    std::map<QString, LevelNode> Stored(std::map<QString, std::pair<QString, bool>>* codeAndLeaf = nullptr)
    {
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::AppServer);
        ds.SetProviderName(QStringLiteral("QX_DMLevel"));
        ds.SetCommandText(LevelTreeSql::GroupText(ops->Scheme()));
        ds.Open();
        std::map<QString, LevelNode> rows;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            LevelNode n = LevelNode::FromRow(ds, ops->Scheme());
            if (codeAndLeaf)
                (*codeAndLeaf)[n.key.ToString()] = {ds.FieldByName(QStringLiteral("Code")).AsString(),
                                                    ds.FieldByName(QStringLiteral("IsLeaf")).AsBoolean()};
            // LevelNode shows an empty parentCode for a top node, so the raw field is checked too:
            // NULL is required exactly where the code is empty. The failure is not fatal, and
            // reading goes on.
            if (ds.FieldByName(QStringLiteral("PLevelCode")).IsNull() != n.parentCode.isEmpty())
                ADD_FAILURE() << "an empty parent code is stored as an empty text: " << n.levelCode.toStdString();
            rows[n.key.ToString()] = n;
        }
        return rows;
    }

    // The stored group equals the model, row for row.
    void Check(const Model& m, const std::string& step)
    {
        SCOPED_TRACE(step);
        std::map<QString, std::pair<QString, bool>> extra;
        const auto stored = Stored(&extra);
        const auto expected = m.Rows();
        // Equal sizes, together with finding each expected id below, prove that no extra row is
        // stored. A failed ASSERT leaves only this method; the calling test runs on unless it asks
        // HasFailure.
        ASSERT_EQ(stored.size(), expected.size());
        for (const auto& [id, r] : expected) {
            const auto it = stored.find(id);
            ASSERT_NE(it, stored.end()) << r.name.toStdString();
            const LevelNode& s = it->second;
            EXPECT_EQ(s.levelCode, r.levelCode) << r.name.toStdString();
            EXPECT_EQ(s.parentCode, r.parentCode) << r.name.toStdString();
            EXPECT_EQ(s.levels, r.levels) << r.name.toStdString();
            EXPECT_EQ(s.fullName, r.fullName) << r.name.toStdString();
            // The Code column repeats the level code without its last dot, "01.03" for "01.03.",
            // so an operation that renumbers rows has to rewrite both columns.
            EXPECT_EQ(extra[id].first, LevelCodeRule::CodeOf(r.levelCode)) << r.name.toStdString();
            EXPECT_EQ(extra[id].second, r.leaf) << r.name.toStdString();
        }
    }

    // Reads the group again on each call, because an earlier operation may have renumbered the
    // node. The at() throws if the row is gone.
    LevelNode NodeOf(const Model& m, int index) { return Stored().at(m.nodes[index].id); }

    // A new last child as the node dialog makes it: one transaction with
    // the parent's leaf flag, the code read, a widening and the row.
    void Add(Model& m, int parent, const QString& name, bool inFull, LevelTreeOps* on = nullptr)
    {
        LevelTreeOps& o = on ? *on : *ops;
        LevelNode p;
        QString prefix;
        // For a top node p stays default: its empty level code stands for the root, and the prefix
        // stays empty.
        if (parent >= 0) {
            p = NodeOf(m, parent);
            prefix = o.Scheme().Codes().ChildrenPrefix(p.fullName, p.name, p.inFull);
        }
        const int level = parent >= 0 ? p.levels + 1 : 1;
        const QString id = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        o.Begin();
        try {
            // Adders under the same parent all write this one row before they read the highest
            // code, so two concurrent transactions meet here and not at the insert.
            if (parent >= 0)
                o.Execute({LevelTreeSql::MarkNotLeaf(o.Scheme(), p.key)});
            const auto next = o.NextChildCodeByMax(p.levelCode, level);
            // When the 100th child arrives, the 99 existing codes and those below them need a
            // third digit. This happens before the insert and in the same transaction, so a
            // failure leaves neither half behind.
            if (next.widened)
                o.Execute(LevelTreeSql::WidenForNode(o.Scheme(), p.levelCode, level));
            const QString parentCode = p.levelCode.isEmpty() ? QStringLiteral("NULL") : LevelTreeSql::Quoted(p.levelCode);
            o.Execute({QStringLiteral("INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, "
                                      "PLevelCode, Levels, IsLeaf, InFull, Frozen) VALUES (%1, %2, 0, %3, %4, %5, %6, "
                                      "%7, %8, 1, %9, 0)")
                           .arg(LevelTreeSql::Quoted(id))
                           .arg(Group)
                           .arg(LevelTreeSql::Quoted(LevelCodeRule::CodeOf(next.code)), LevelTreeSql::Quoted(name),
                                LevelTreeSql::Quoted(o.Scheme().Codes().FullNameOf(prefix, name)),
                                LevelTreeSql::Quoted(next.code), parentCode)
                           .arg(level)
                           .arg(inFull ? 1 : 0)});
            o.Commit();
        } catch (...) {
            o.Rollback();
            throw;
        }
        // The model changes only after the commit; on an exception it still describes the
        // rolled-back table.
        m.Add(parent, name, inFull);
        // Model::Add has made an id of its own, which must be replaced by the one stored, or later
        // lookups by id would miss the row.
        m.nodes.back().id = id;
    }

    void Delete(Model& m, int index)
    {
        // The server goes first in this and the following helpers: NodeOf needs the row as it is
        // before the operation.
        ops->DeleteSubtree(NodeOf(m, index));
        m.Delete(index);
    }
    void Swap(Model& m, int index, int offset)
    {
        const auto& siblings = m.ChildrenOf(m.nodes[index].parent);
        const int other = siblings[std::find(siblings.begin(), siblings.end(), index) - siblings.begin() + offset];
        ops->SwapSiblingSubtrees(NodeOf(m, index).levelCode, NodeOf(m, other).levelCode);
        m.Swap(index, offset);
    }
    // Returns the code the server side reports for the moved node, valid after the gap at the old
    // place has closed. Target -1 means the top level: empty code, empty prefix, level 1.
    QString Move(Model& m, int index, int target)
    {
        QString targetCode, prefix;
        int level = 1;
        if (target >= 0) {
            const LevelNode t = NodeOf(m, target);
            targetCode = t.levelCode;
            prefix = ops->Scheme().Codes().ChildrenPrefix(t.fullName, t.name, t.inFull);
            level = t.levels + 1;
        }
        const QString code = ops->MoveSubtree(NodeOf(m, index), targetCode, prefix, level);
        m.Move(index, target);
        return code;
    }
    // The edit dialog's rename: own row and the descendants' full names.
    void Rename(Model& m, int index, const QString& name, bool inFull)
    {
        const LevelNode n = NodeOf(m, index);
        const LevelCodeRule codes = ops->Scheme().Codes();
        const QString parentPrefix = codes.ParentPrefix(n.fullName, n.name);
        const QString oldPrefix = codes.ChildrenPrefix(n.fullName, n.name, n.inFull);
        const QString full = codes.FullNameOf(parentPrefix, name);
        // The prefix for the children before and after decides the rewrite. Renaming "it's" to
        // "its" with inFull off under "O''Neil'" turns the old prefix "O''Neil' - it's" into
        // "O''Neil'", so "O''Neil' - it's - x" becomes "O''Neil' - x".
        const QString newPrefix = inFull ? full : parentPrefix;
        ops->Begin();
        // The node's own row needs its own statement, because the rewrite below takes only rows
        // with a greater Levels value.
        ops->Execute({QStringLiteral("UPDATE T0110100 SET Name = %1, FullName = %2, InFull = %3 WHERE ID = %4")
                          .arg(LevelTreeSql::Quoted(name), LevelTreeSql::Quoted(full))
                          .arg(inFull ? 1 : 0)
                          .arg(LevelTreeSql::Quoted(n.key.ToString()))});
        // Equal prefixes mean that the descendants never carried this name, as when inFull is off
        // before and after, so there is nothing to rewrite.
        if (newPrefix != oldPrefix)
            ops->Execute({LevelTreeSql::FullNameRewrite(ops->Scheme(), n.levelCode, n.levels, oldPrefix, newPrefix)});
        ops->Commit();
        m.nodes[index].name = name;
        m.nodes[index].inFull = inFull;
    }

    std::unique_ptr<LevelTreeOps> ops;
};

// A parent "P" (top level) with n children "c1".."cn", child 5 with two
// children of its own.
int ParentWith(Model& m, int n)
{
    // P passes its name on, as do the even children; the odd ones, c5 among them, do not. With
    // fewer than five children there are no grandchildren.
    const int p = m.Add(-1, QStringLiteral("P"), true);
    for (int i = 1; i <= n; ++i) {
        const int c = m.Add(p, QStringLiteral("c%1").arg(i), i % 2 == 0);
        if (i == 5) {
            m.Add(c, QStringLiteral("c5a"), false);
            m.Add(c, QStringLiteral("c5b"), true);
        }
    }
    return p;
}

// Returns the first live node of that name, so names have to be unique within a case. The -1 for
// "not found" is also the value that means top level when passed as a parent or target.
int Find(const Model& m, const QString& name)
{
    for (int i = 0; i < int(m.nodes.size()); ++i)
        if (m.nodes[i].alive && m.nodes[i].name == name)
            return i;
    return -1;
}

TEST_P(LevelTreeOnServer, EdgeCasesKeepEveryRowInStep)
{
    // One scenario: seed builds only the model, the loop below writes it to the table, and run
    // then changes both sides through the helpers. The probe is looked up after run, so it must
    // name a node that survives, under its final name.
    struct Case {
        const char* name;
        std::function<void(Model&)> seed;
        std::function<void(LevelTreeOnServer&, Model&)> run;
        QString expectCode;  // code of the node named "c1"-style probe, when given
        const char16_t* probe;
    };
    const std::vector<Case> cases = {
        {"first node of an empty group", [](Model&) {},
         [](LevelTreeOnServer& t, Model& m) { t.Add(m, -1, QStringLiteral("甲"), false); }, QStringLiteral("01."),
         u"甲"},
        {"99 children get a 100th: every code below widens", [](Model& m) { ParentWith(m, 99); },
         [](LevelTreeOnServer& t, Model& m) { t.Add(m, Find(m, QStringLiteral("P")), QStringLiteral("c100"), false); },
         QStringLiteral("01.005.02."), u"c5b"},
        {"100 children lose one: back to two digits", [](Model& m) { ParentWith(m, 100); },
         [](LevelTreeOnServer& t, Model& m) { t.Delete(m, Find(m, QStringLiteral("c3"))); }, QStringLiteral("01.04.01."),
         u"c5a"},
        {"the second of four deleted, then the last child",
         [](Model& m) { ParentWith(m, 4); },
         [](LevelTreeOnServer& t, Model& m) {
             t.Delete(m, Find(m, QStringLiteral("c2")));
             // Checked midway because the later deletes would wipe out the evidence: c3 and c4
             // must now be "01.02." and "01.03.".
             t.Check(m, "second of four");
             // Removing the last child must also turn P back into a leaf, which the final Check
             // compares.
             for (const char* n : {"c1", "c3", "c4"})
                 t.Delete(m, Find(m, QString::fromLatin1(n)));
         },
         QStringLiteral("01."), u"P"},
        {"a swap with deeper rows elsewhere",
         [](Model& m) {
             const int a = m.Add(-1, QStringLiteral("A"), true);
             const int b = m.Add(-1, QStringLiteral("B"), false);
             m.Add(m.Add(a, QStringLiteral("A1"), true), QStringLiteral("A1x"), false);
             m.Add(b, QStringLiteral("B1"), false);
             const int z = m.Add(-1, QStringLiteral("Z"), true);
             // Z reaches level four while A stops at three, so a swap that works level by level
             // cannot take its depth from the wrong subtree.
             m.Add(m.Add(m.Add(z, QStringLiteral("Z1"), true), QStringLiteral("Z1a"), true), QStringLiteral("Z1a9"), false);
         },
         [](LevelTreeOnServer& t, Model& m) {
             // A and B trade "01." and "02.". Swapping Z one place up then gives the order B, Z,
             // A, which puts A1x at "03.01.01.".
             t.Swap(m, Find(m, QStringLiteral("A")), 1);
             t.Check(m, "down");
             t.Swap(m, Find(m, QStringLiteral("Z")), -1);
         },
         QStringLiteral("03.01.01."), u"A1x"},
        {"a move under a later former sibling", [](Model& m) { ParentWith(m, 6); },
         [](LevelTreeOnServer& t, Model& m) {
             // Taking c2 away moves c5 from "01.05." to "01.04.", and c5 already has two children,
             // so c2 lands at "01.04.03.". The code returned must be this final one, not one under
             // the target's former code.
             EXPECT_EQ(t.Move(m, Find(m, QStringLiteral("c2")), Find(m, QStringLiteral("c5"))),
                       QStringLiteral("01.04.03."));
         },
         QStringLiteral("01.04.03."), u"c2"},
        {"a move to a parent with 99 children",
         [](Model& m) {
             // Q arrives as the 100th child, so the target's children widen in the same move, and
             // q has to follow to "01.100.01.".
             ParentWith(m, 99);
             m.Add(m.Add(-1, QStringLiteral("Q"), false), QStringLiteral("q"), true);
         },
         [](LevelTreeOnServer& t, Model& m) { t.Move(m, Find(m, QStringLiteral("Q")), Find(m, QStringLiteral("P"))); },
         QStringLiteral("01.100.01."), u"q"},
        {"a child moved to a parent whose children widen beside its old place",
         [](Model& m) {
             const int p = ParentWith(m, 98);
             // deep starts at "01.99.01." and becomes P's 100th child. The widening turns c99 into
             // "01.099.", so the old parent's code changes during the move, and c99 must still be
             // found to become a leaf.
             m.Add(m.Add(p, QStringLiteral("c99"), true), QStringLiteral("deep"), false);
         },
         [](LevelTreeOnServer& t, Model& m) { t.Move(m, Find(m, QStringLiteral("deep")), Find(m, QStringLiteral("P"))); },
         QStringLiteral("01.100."), u"deep"},
        {"A - B - X - Y to C - X - Y and to the top",
         [](Model& m) {
             const int a = m.Add(-1, QStringLiteral("A"), true);
             const int x = m.Add(m.Add(a, QStringLiteral("B"), true), QStringLiteral("X"), true);
             m.Add(x, QStringLiteral("Y"), false);
             m.Add(-1, QStringLiteral("C"), true);
         },
         [](LevelTreeOnServer& t, Model& m) {
             t.Move(m, Find(m, QStringLiteral("X")), Find(m, QStringLiteral("C")));
             // This looks at the model alone: the expected value is pinned by a literal before
             // Check compares the table with it.
             EXPECT_EQ(m.RowOf(Find(m, QStringLiteral("Y"))).fullName, QStringLiteral("C - X - Y"));
             t.Check(m, "under C");
             t.Move(m, Find(m, QStringLiteral("X")), -1);
             EXPECT_EQ(m.RowOf(Find(m, QStringLiteral("Y"))).fullName, QStringLiteral("X - Y"));
         },
         QStringLiteral("03.01."), u"Y"},
        {"a name with a quote, renamed and moved",
         [](Model& m) {
             const int a = m.Add(-1, QStringLiteral("O'Neil"), true);
             m.Add(m.Add(a, QStringLiteral("it's"), true), QStringLiteral("x"), false);
             m.Add(-1, QStringLiteral("B'"), true);
         },
         [](LevelTreeOnServer& t, Model& m) {
             t.Add(m, Find(m, QStringLiteral("it's")), QStringLiteral("y'"), false);
             // The new name holds a doubled quote and one at the end. Quoting must double each of
             // them for SQL, while lengths are counted on the name as stored.
             t.Rename(m, Find(m, QStringLiteral("O'Neil")), QStringLiteral("O''Neil'"), true);
             t.Check(m, "renamed");
             t.Rename(m, Find(m, QStringLiteral("it's")), QStringLiteral("its"), false);
             t.Check(m, "InFull off");
             // B' is the second top node, so "its" becomes "02.01." and y', its second child,
             // "02.01.02.".
             t.Move(m, Find(m, QStringLiteral("its")), Find(m, QStringLiteral("B'")));
         },
         QStringLiteral("02.01.02."), u"y'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one table, so each starts by emptying it; otherwise the row counts in
        // Check would include the case before.
        Db().Execute(QStringLiteral("DELETE FROM T0110100"));
        Model m;
        c.seed(m);
        Seed(m);
        c.run(*this, m);
        Check(m, c.name);
        const int probe = Find(m, QString::fromUtf16(c.probe));
        // Find gives -1 for a missing probe, which must not reach the index below.
        ASSERT_GE(probe, 0);
        // The literal code guards against the model and the batches agreeing on the same wrong
        // answer.
        EXPECT_EQ(Stored().at(m.nodes[probe].id).levelCode, c.expectCode);
    }
}

TEST_P(LevelTreeOnServer, RandomSequenceKeepsTheInvariants)
{
    Model m;
    // A fixed seed, with plain remainders instead of library distributions, repeats the same
    // choices on each run, so a failing step number can be reproduced.
    std::mt19937 random(20261219);
    // Picks a random live node. It returns -1 if none is left, or in about one call of five when
    // allowNone is set, which callers use as "top level".
    auto pick = [&](bool allowNone) {
        std::vector<int> alive;
        for (int i = 0; i < int(m.nodes.size()); ++i)
            if (m.nodes[i].alive)
                alive.push_back(i);
        if (alive.empty() || (allowNone && random() % 5 == 0))
            return -1;
        return alive[random() % alive.size()];
    };
    for (int step = 0; step < 120; ++step) {
        // Out of ten, four values add, one deletes, two swap, two move and one renames. Adds weigh
        // more because one delete can take a whole subtree with it.
        const int kind = int(random() % 10);
        const int a = pick(false);
        std::string what;
        // An empty tree forces an add, so the branches below can rely on a being a valid index.
        if (a < 0 || kind < 4) {
            const int parent = pick(true);
            // The step number keeps names distinct, and the closing quote puts each later rewrite
            // of this full name through the quoting.
            Add(m, parent, QStringLiteral("n%1'").arg(step), random() % 2 == 0);
            what = "add";
        } else if (kind == 4) {
            Delete(m, a);
            what = "delete";
        } else if (kind < 7) {
            const auto& siblings = m.ChildrenOf(m.nodes[a].parent);
            const auto at = std::find(siblings.begin(), siblings.end(), a) - siblings.begin();
            // Swaps with the next sibling; the last one swaps with the one before it, and an only
            // child gives 0 and skips the step.
            const int offset = at + 1 < qsizetype(siblings.size()) ? 1 : at > 0 ? -1 : 0;
            if (offset == 0)
                continue;
            Swap(m, a, offset);
            what = "swap";
        } else if (kind < 9) {
            const int target = pick(true);
            // Skips a move to the present parent and one into the node's own subtree. Below also
            // answers true for the node itself.
            if (target == m.nodes[a].parent || (target >= 0 && m.Below(target, a)))
                continue;
            Move(m, a, target);
            what = "move";
        } else {
            Rename(m, a, QStringLiteral("r%1").arg(step), random() % 2 == 0);
            what = "rename";
        }
        Check(m, "step " + std::to_string(step) + " " + what);
        // Stops at the first mismatch, since model and table no longer agree and each further step
        // would only repeat the failure.
        if (HasFailure())
            return;
    }
}

TEST_P(LevelTreeOnServer, AFailedMoveLeavesNothing)
{
    Model m;
    ParentWith(m, 3);
    m.Add(-1, QStringLiteral("T"), false);
    Seed(m);
    // The moved node's own row is written last, in the second batch: when
    // it fails, the first batch's parked subtree is rolled back with it.
    const LevelNode node = NodeOf(m, Find(m, QStringLiteral("c2")));
    // A copy of the scheme with a name column that does not exist: the name column is read when
    // the moved node's own full name is built, so the statements before that still succeed.
    LevelTreeScheme broken = ops->Scheme();
    broken.nameField = QStringLiteral("NoSuchColumn");
    LevelTreeOps failing(*QXDllExport::AppServer, broken);
    EXPECT_FALSE(frameworktest::ErrorOf([&] { failing.MoveSubtree(node, NodeOf(m, Find(m, QStringLiteral("T"))).levelCode,
                                                                   QString(), 2); })
                     .isEmpty());
    // The model was never told of the move, so it still holds the state from before.
    Check(m, "after the failed move");
}

// Two sessions add children under one parent at the same time: every add
// either gets its own code or fails whole; the siblings stay 1 … n.
TEST_P(LevelTreeOnServer, TwoSessionsAddingChildrenAtOnce)
{
    Model m;
    const int p = m.Add(-1, QStringLiteral("P"), true);
    Seed(m);
    // Read once and shared by both workers: P is the only top node, so its code does not change
    // while they run.
    const LevelNode parent = NodeOf(m, p);
    std::atomic<int> added{0}, failed{0};
    // Each worker logs in on its own connection, so that the two transactions belong to different
    // sessions.
    auto worker = [&](int which) {
        auto connection = env->server.ConnectLocal();
        if (env->server.Login(*connection, tallytest::PluginFixture::User, tallytest::PluginFixture::Password,
                              QStringLiteral("demo")) != 0) {
            // A failed login counts once instead of 15 times, so the total of 30 below is missed
            // and the test fails.
            ++failed;
            return;
        }
        LevelTreeOps o(*connection, LevelTreeScheme::Levels(Group));
        for (int i = 0; i < 15; ++i) {
            o.Begin();
            try {
                o.Execute({LevelTreeSql::MarkNotLeaf(o.Scheme(), parent.key)});
                // The widened flag is not needed: 30 adds at most keep the children below 100 and
                // their codes at two digits.
                const auto next = o.NextChildCodeByMax(parent.levelCode, 2);
                // The pause between reading the code and inserting the row makes the transactions
                // overlap more often.
                QThread::usleep(500);
                // Argument %4 fills both Name and FullName; the checks below look only at the
                // codes.
                o.Execute({QStringLiteral("INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, "
                                          "PLevelCode, Levels, IsLeaf, InFull, Frozen) VALUES (%1, %2, 0, %3, %4, %4, "
                                          "%5, %6, 2, 1, 0, 0)")
                               .arg(LevelTreeSql::Quoted(QUuid::createUuid().toString(QUuid::WithBraces)))
                               .arg(Group)
                               .arg(LevelTreeSql::Quoted(LevelCodeRule::CodeOf(next.code)),
                                    LevelTreeSql::Quoted(QStringLiteral("w%1-%2").arg(which).arg(i)),
                                    LevelTreeSql::Quoted(next.code), LevelTreeSql::Quoted(parent.levelCode))});
                o.Commit();
                // Counted after the commit, so a commit that throws goes to failed and the two
                // counters stay exclusive.
                ++added;
            } catch (const platform::Error&) {
                o.Rollback();
                ++failed;
            }
        }
        connection->Close();
    };
    std::unique_ptr<QThread> one(QThread::create(worker, 1)), two(QThread::create(worker, 2));
    one->start();
    two->start();
    // Both waits must come before the counters are read and before this scope ends, because the
    // workers hold references to its locals.
    one->wait();
    two->wait();
    EXPECT_EQ(added + failed, 30);
    // Single adds may fail under contention, but not all of them.
    EXPECT_GT(added, 0);
    // The stored children: distinct codes 01 … n under P, with full names.
    const auto stored = Stored();
    QStringList codes;
    for (const auto& [id, n] : stored)
        if (n.parentCode == parent.levelCode)
            codes << n.levelCode;
    // Text order equals number order here because the codes have the same width.
    codes.sort();
    EXPECT_EQ(codes.size(), added.load());
    // A duplicate or a gap shifts the sorted list: "01.01.", "01.01.", "01.02." already fails at
    // the second entry. A failed add must therefore not use up a number.
    for (int i = 0; i < codes.size(); ++i)
        EXPECT_EQ(codes[i], LevelCodeRule::ChildCode(parent.levelCode, i + 1, 2));
}

// Runs each TEST_P above once per backend, with the backend's text in the test name. The statement
// test below needs no server and runs once.
INSTANTIATE_TEST_SUITE_P(Backends, LevelTreeOnServer, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

// The texts of the batches, as the server receives them.
TEST(LevelTreeSql, StatementTexts)
{
    const LevelTreeScheme levels = LevelTreeScheme::Levels(21);
    const LevelTreeScheme classes = LevelTreeScheme::MaterialClasses(10);
    // The old prefix "01.02." has six characters, so the rest starts at the seventh: "01.02.05."
    // becomes "01.01.05.". The comparison is exact, down to the double space.
    EXPECT_EQ(LevelTreeSql::PrefixRewriteLevel(levels, QStringLiteral("01.02."), QStringLiteral("01.01.")),
              QStringLiteral("UPDATE T0110100 SET LevelCode = '01.01.' + SUBSTRING(LevelCode,7,LEN(LevelCode)-6)  "
                             "WHERE GroupID = 21 AND LevelCode like '01.02.%' "));
    // The pattern '01.%' also matches "01." itself, so the row is excluded by name; otherwise the
    // count would never be 0.
    EXPECT_EQ(LevelTreeSql::RecomputeIsLeaf(levels, QStringLiteral("01.")),
              QStringLiteral("UPDATE T0110100 SET IsLeaf = CASE (SELECT COUNT(*) AS iC FROM T0110100 WHERE GroupID = 21 "
                             "AND LevelCode Like '01.%' AND LevelCode <> '01.') WHEN 0 THEN 1 ELSE 0 END WHERE GroupID = 21 "
                             "AND LevelCode = '01.'"));
    // Ordering by text finds the highest number only while siblings share one width, which is why
    // they are widened together.
    EXPECT_EQ(LevelTreeSql::HighestChildText(levels, QStringLiteral("01."), 2),
              QStringLiteral("TOP 1 WHERE GroupID = 21 AND LevelCode like '01.%' AND Levels = 2 ORDER BY LevelCode Desc"));
    // LEN('A''') is 2, and adding 4 skips the three-character separator: "A' - B" is read from
    // position 6, giving "B". The length is larger than needed, and SUBSTRING stops at the end of
    // the text. With an empty new prefix no separator is written.
    EXPECT_EQ(LevelTreeSql::FullNameRewrite(levels, QStringLiteral("01."), 1, QStringLiteral("A'"), QString()),
              QStringLiteral("UPDATE T0110100 SET FullName = '' + SUBSTRING(FullName,LEN('A''') + 4,LEN(FullName)-"
                             "LEN('A''')) WHERE GroupID = 21 AND Levels > 1 AND LevelCode like '01.%' "));
    // Item classes: the bare MCID, MCName and no Code column.
    const QStringList placed = LevelTreeSql::PlaceParked(classes, Variant(7), QStringLiteral("02."),
                                                         QStringLiteral("01.03."), QStringLiteral("01."), 1,
                                                         QString(), QStringLiteral("电子"));
    // The last statement places the node's own row. Its integer key appears unquoted, and the
    // prefix already includes the separator before the name column.
    EXPECT_EQ(placed.last(), QStringLiteral("UPDATE T0101001 SET LevelCode = '01.03.', PLevelCode = '01.', FULLName = "
                                            "'电子 - ' + MCName  WHERE MCID = 7"));
    EXPECT_TRUE(LevelTreeSql::SubtreeCode(classes, QStringLiteral("01.")).isEmpty());
    // The dependent rows go first, because their subquery finds them through the tree rows that
    // the second statement deletes.
    EXPECT_EQ(LevelTreeSql::DeleteSubtreeFirst(LevelTreeScheme::Summaries(), QStringLiteral("02."), QString()),
              (QStringList{QStringLiteral("-- writes: T0102031\nDELETE T0102031 WHERE ExplanationID IN (SELECT ID FROM T0110100 WHERE GroupID "
                                          "= 20 AND LevelCode Like '02.%')"),
                           QStringLiteral("DELETE T0110100 WHERE GroupID = 20 AND LevelCode Like '02.%'"), QString()}));
}

} // namespace
