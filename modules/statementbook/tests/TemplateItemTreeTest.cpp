// The item tree of a template: placing, moving and removing items with
// their renumbering, widths, levels and leaf flags (one table), the parent
// choices of an edited item, and the formula text.

#include "modules/statementbook/TemplateItemTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace statementbook;

namespace {

// Template id the trees are built and checked for, hence the 7. in front of the codes.
constexpr int kTemp = 7;

// Rows from their codes; levels, parent codes and leaf flags follow.
QList<ItemRow> Tree(const std::vector<std::pair<int, QString>>& rows)
{
    QList<ItemRow> tree;
    for (const auto& [id, code] : rows) {
        ItemRow r;
        r.acctID = id;
        r.acctType = kTemp;
        r.levelCode = code;
        r.pLevelCode = ParentCode(code);
        // A code has one dot behind the template id and one behind each level, so 7.03.01. with
        // three dots is at level 2.
        r.levels = int(code.count(u'.')) - 1;
        tree.append(r);
    }
    // The flags need a second pass, because a child may stand anywhere in the list. isNode true
    // means a leaf; it is cleared once a row names this code as its parent.
    for (ItemRow& r : tree) {
        r.isNode = true;
        for (const ItemRow& o : tree)
            if (o.pLevelCode == r.levelCode)
                r.isNode = false;
    }
    return tree;
}

// Five top items 1..5; items 3 and 5 have a child each (31, 51), 31 one
// of its own (311).
QList<ItemRow> FiveTop()
{
    return Tree({{1, "7.01."}, {2, "7.02."}, {3, "7.03."}, {31, "7.03.01."}, {311, "7.03.01.01."},
                 {4, "7.04."}, {5, "7.05."}, {51, "7.05.01."}});
}

// Throws for an unknown id, so a mistyped id shows up with its number instead of as a failed
// comparison. The reference points into tree and lasts only until that list changes.
const ItemRow& ByID(const QList<ItemRow>& tree, int id)
{
    for (const ItemRow& r : tree)
        if (r.acctID == id)
            return r;
    throw std::runtime_error("no item " + std::to_string(id));
}

// The place of an item (new when id is not in the tree) under parent after
// the child afterID (0 first, −1 after the last).
ItemPlace Place(const QList<ItemRow>& tree, int id, const QString& parent, int afterID)
{
    ItemPlace p;
    p.tempID = kTemp;
    p.itemID = id;
    p.parentCode = parent;
    // The level of the item itself, one below the parent: 7. has one dot and gives 1, 7.05.01. has
    // three and gives 3.
    p.levels = int(parent.count(u'.'));
    for (const ItemRow& r : tree)
        if (r.acctID == id) {
            // The loaded fields tell where the item stood before the change. For a new id no row
            // matches and they keep their defaults.
            p.loadedCode = r.levelCode;
            p.loadedParentCode = r.pLevelCode;
            p.loadedLevels = r.levels;
            // Stays -1 for a top item, since no row carries the root code 7. itself.
            p.loadedParentID = -1;
            for (const ItemRow& o : tree)
                if (o.levelCode == r.pLevelCode)
                    p.loadedParentID = o.acctID;
        }
    // The choices are indexes into tree, not ids, and leave out the item being placed.
    const QList<int> choices = PositionChoices(tree, kTemp, parent, id);
    // Entry -1 means the first place. An afterID of 0 matches no item and keeps it, and with no
    // siblings "last" comes to -1 as well. Moving item 3 behind 5 among five top items leaves 1,
    // 2, 4 and 5 to choose from, so the entry is 3.
    p.afterEntry = afterID < 0 ? int(choices.size()) - 1 : -1;
    for (int k = 0; k < choices.size(); ++k)
        if (tree[choices[k]].acctID == afterID)
            p.afterEntry = k;
    return p;
}

// Keyed by id, because an item's place in the list may differ after a change. The values are
// std::string so that a mismatch prints as text.
std::map<int, std::string> Codes(const QList<ItemRow>& tree)
{
    std::map<int, std::string> codes;
    for (const ItemRow& r : tree)
        codes[r.acctID] = r.levelCode.toStdString();
    return codes;
}

// tree is a function, so a case builds its own list and none sees the changes of another. change
// does the operation and may hold checks of its own; more looks at levels and flags, which the
// codes do not show. Ids left out of expected are not compared.
struct TreeCase {
    const char* name;
    std::function<QList<ItemRow>()> tree;
    std::function<void(QList<ItemRow>&)> change;
    // Expected codes of some ids (others as before unless changed).
    std::map<int, std::string> expected;
    std::function<void(const QList<ItemRow>&)> more = {};
};

// count top items at the width of their count; item 5 has a child.
QList<ItemRow> Siblings(int count)
{
    // The start has to obey the width rule already: item 5 is 7.05. among 99 siblings and 7.005.
    // among 100.
    const int width = count > 99 ? 3 : 2;
    std::vector<std::pair<int, QString>> rows;
    for (int k = 1; k <= count; ++k)
        rows.emplace_back(k, QStringLiteral("7.%1.").arg(k, width, 10, QChar(u'0')));
    // The child shows whether a wider or narrower parent code reaches the descendants. Its own
    // part stays 01, as the width depends on the number of children under one parent.
    rows.emplace_back(1001, QStringLiteral("7.%1.01.").arg(5, width, 10, QChar(u'0')));
    return Tree(rows);
}

TEST(TemplateItemTree, PlacesMovesAndRemovesAsOneTree)
{
    const std::vector<TreeCase> cases = {
        {"first item of an empty template", [] { return QList<ItemRow>{}; },
         [](QList<ItemRow>& t) { EXPECT_EQ(PlaceItem(t, Place(t, 9, TemplateRoot(kTemp), 0)), QStringLiteral("7.01.")); },
         {{9, "7.01."}}},
        {"new item after the 2nd of 5", FiveTop,
         [](QList<ItemRow>& t) { PlaceItem(t, Place(t, 9, QStringLiteral("7."), 2)); },
         {{1, "7.01."}, {2, "7.02."}, {9, "7.03."}, {3, "7.04."}, {31, "7.04.01."}, {311, "7.04.01.01."},
          {4, "7.05."}, {5, "7.06."}, {51, "7.06.01."}}},
        {"3rd of 5 moved behind the 5th", FiveTop,
         [](QList<ItemRow>& t) { PlaceItem(t, Place(t, 3, QStringLiteral("7."), 5)); },
         {{4, "7.03."}, {5, "7.04."}, {51, "7.04.01."}, {3, "7.05."}, {31, "7.05.01."}, {311, "7.05.01.01."}}},
        {"5th moved to the front", FiveTop,
         [](QList<ItemRow>& t) { PlaceItem(t, Place(t, 5, QStringLiteral("7."), 0)); },
         {{5, "7.01."}, {51, "7.01.01."}, {1, "7.02."}, {2, "7.03."}, {3, "7.04."}, {31, "7.04.01."}, {4, "7.05."}}},
        {"an item moved under another parent, a level deeper", FiveTop,
         [](QList<ItemRow>& t) {
             // 7.05.01. is item 51, so item 31 goes from level 2 to 3 and its child 311 from 3 to
             // 4. Item 51 has no child yet, which makes the last place the first one too.
             ItemPlace p = Place(t, 31, QStringLiteral("7.05.01."), -1);
             PlaceItem(t, p);
         },
         {{3, "7.03."}, {5, "7.05."}, {51, "7.05.01."}, {31, "7.05.01.01."}, {311, "7.05.01.01.01."}},
         [](const QList<ItemRow>& t) {
             EXPECT_TRUE(ByID(t, 3).isNode) << "the old parent lost its last child";
             EXPECT_FALSE(ByID(t, 51).isNode) << "the new parent has a child";
             EXPECT_EQ(ByID(t, 31).levels, 3);
             EXPECT_EQ(ByID(t, 311).levels, 4);
             // Item 311 was not placed itself, but its code and level went along with 31, so it
             // has to be marked too.
             EXPECT_TRUE(ByID(t, 311).changed);
         }},
        {"an item moved to the top level closes its old parent's gap",
         [] { return Tree({{1, "7.01."}, {11, "7.01.01."}, {12, "7.01.02."}, {121, "7.01.02.01."}, {13, "7.01.03."}, {2, "7.02."}}); },
         [](QList<ItemRow>& t) { PlaceItem(t, Place(t, 12, QStringLiteral("7."), 1)); },
         {{1, "7.01."}, {11, "7.01.01."}, {13, "7.01.02."}, {12, "7.02."}, {121, "7.02.01."}, {2, "7.03."}},
         [](const QList<ItemRow>& t) {
             // Item 12 lands right behind 1, which pushes 2 on to 7.03., while 13 takes the freed
             // 7.01.02. Item 1 still has 11 and 13 and so does not become a leaf.
             EXPECT_EQ(ByID(t, 12).levels, 1);
             EXPECT_EQ(ByID(t, 121).levels, 2);
             EXPECT_FALSE(ByID(t, 1).isNode);
         }},
        {"a 100th child widens its siblings to three digits", [] { return Siblings(99); },
         [](QList<ItemRow>& t) { PlaceItem(t, Place(t, 100, QStringLiteral("7."), -1)); },
         {{1, "7.001."}, {5, "7.005."}, {1001, "7.005.01."}, {99, "7.099."}, {100, "7.100."}}},
        {"deleting the 100th narrows them back", [] { return Siblings(100); },
         [](QList<ItemRow>& t) { EXPECT_EQ(RemoveItem(t, 100), QList<int>{100}); },
         {{1, "7.01."}, {5, "7.05."}, {1001, "7.05.01."}, {99, "7.99."}}},
        {"deleting a subtree closes the gap", FiveTop,
         [](QList<ItemRow>& t) { EXPECT_EQ(RemoveItem(t, 3), (QList<int>{3, 31, 311})); },
         {{1, "7.01."}, {2, "7.02."}, {4, "7.03."}, {5, "7.04."}, {51, "7.04.01."}}},
        {"deleting the last child makes the parent a leaf", FiveTop,
         [](QList<ItemRow>& t) { RemoveItem(t, 51); },
         {{5, "7.05."}}, [](const QList<ItemRow>& t) { EXPECT_TRUE(ByID(t, 5).isNode); }},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        QList<ItemRow> tree = c.tree();
        c.change(tree);
        const std::map<int, std::string> codes = Codes(tree);
        for (const auto& [id, code] : c.expected) {
            // An ASSERT, since codes.at below would throw for a missing id. It ends the whole
            // test, not just this case; the trace above tells which case it was.
            ASSERT_TRUE(codes.count(id)) << id;
            EXPECT_EQ(codes.at(id), code) << id;
        }
        // Covers what the expected codes leave open: gaps, mixed widths and wrong leaf flags
        // anywhere in the tree.
        EXPECT_EQ(CheckTree(tree, kTemp), QString());
        if (c.more)
            c.more(tree);
    }
}

TEST(TemplateItemTree, ParentChoicesNeverOfferTheItemsSubtree)
{
    // Two chains of three levels, so that at a given level one row lies inside the edited item's
    // subtree and another outside it.
    const QList<ItemRow> tree =
        Tree({{1, "7.01."}, {11, "7.01.01."}, {111, "7.01.01.01."}, {2, "7.02."}, {21, "7.02.01."}, {211, "7.02.01.01."}});
    // ParentChoices returns row indexes; ids make the expectations independent of the row order.
    const auto ids = [&](const QList<int>& choices) {
        QList<int> out;
        for (int i : choices)
            out.append(tree[i].acctID);
        return out;
    };
    // Item 1 edited at level 3: the level-2 rows outside its subtree.
    EXPECT_EQ(ids(ParentChoices(tree, 3, 1, QStringLiteral("7.01."))), QList<int>{21});
    // Item 11 at level 2: the level-1 items, its own parent included.
    EXPECT_EQ(ids(ParentChoices(tree, 2, 11, QStringLiteral("7.01.01."))), (QList<int>{1, 2}));
    // Item 11 at level 3: its own child 111 is not offered.
    EXPECT_EQ(ids(ParentChoices(tree, 3, 11, QStringLiteral("7.01.01."))), QList<int>{21});
    // Level 1: only the template level.
    EXPECT_TRUE(ParentChoices(tree, 1, 11, QStringLiteral("7.01.01.")).isEmpty());
    // New item (no code) at level 2.
    EXPECT_EQ(ids(ParentChoices(tree, 2, -1, QString())), (QList<int>{1, 2}));

    // Positions: an edited item under its old parent keeps its place, under
    // another one goes last; a new item goes last.
    const QList<int> under1 = PositionChoices(tree, kTemp, QStringLiteral("7."), 2);
    // With item 2 left out, the only choice is item 1, and entry 0 puts 2 back behind it.
    EXPECT_EQ(PresetPosition(tree, under1, QStringLiteral("7."), QStringLiteral("7.02."), QStringLiteral("7.")), 0);
    const QList<int> under2 = PositionChoices(tree, kTemp, QStringLiteral("7."), 1);
    // Item 1 had nothing before it, so its own place is the front, -1. The same choices with an
    // empty old code give the last entry, 0.
    EXPECT_EQ(PresetPosition(tree, under2, QStringLiteral("7."), QStringLiteral("7.01."), QStringLiteral("7.")), -1);
    EXPECT_EQ(PresetPosition(tree, under2, QStringLiteral("7."), QString(), QString()), 0);
}

TEST(TemplateItemTree, CheckTreeNamesEachBrokenRule)
{
    // CheckTree returns an empty text for a sound tree and otherwise a description, of which only
    // the presence is checked here.
    EXPECT_FALSE(CheckTree(Tree({{1, "7.01."}, {2, "7.03."}}), kTemp).isEmpty()) << "gap";
    EXPECT_FALSE(CheckTree(Tree({{1, "7.01."}, {2, "7.002."}}), kTemp).isEmpty()) << "mixed widths";
    // Tree computes correct flags, so the wrong one has to be set by hand afterwards.
    QList<ItemRow> leaf = Tree({{1, "7.01."}, {11, "7.01.01."}});
    leaf[0].isNode = true;
    EXPECT_FALSE(CheckTree(leaf, kTemp).isEmpty()) << "leaf flag on a parent";
    EXPECT_FALSE(CheckTree(Tree({{1, "8.01."}}), kTemp).isEmpty()) << "other template";
    // The counterpart to the cases above: a sound tree must not be refused.
    EXPECT_EQ(CheckTree(FiveTop(), kTemp), QString());
}

TEST(TemplateItemTree, FormulaTextPerColumn)
{
    const QList<FormulaColumn> columns = {{1, QStringLiteral("期末数"), QStringLiteral("C")},
                                          {2, QStringLiteral("年初数"), QStringLiteral("P")}};
    // Fixed amounts go through this callback, here as plain decimal text.
    const auto amount = [](const platform::Decimal& d) { return d.ToString(); };
    ItemFormula f;
    // A term is column, sign, value type and account code; the column's source, C or P, becomes
    // the second argument in the text. A leading plus is dropped while a leading minus stays, and
    // the term with the empty code leaves no trace.
    f.accounts = {{1, "+", "C", "1001"}, {1, "+", "C", "1002"}, {2, "-", "JY", "2001"}, {2, "+", "Y", ""}};
    EXPECT_EQ(FormulaText(columns, f, amount),
              QStringLiteral("期末数 = C('1001','C')+C('1002','C'); \r\n年初数 = -JY('2001','P'); "));

    ItemFormula bz;
    // The last two fields are the column group and line number of the item taken in, which BZ
    // shows as its arguments.
    bz.subtotals = {{1, "+", 1, "3"}, {1, "-", 2, "7"}};
    bz.isConst = true;
    bz.constType = 1;
    bz.coteNum = 1;
    bz.lineNum = QStringLiteral("9");
    EXPECT_EQ(FormulaText(columns, bz, amount),
              QStringLiteral("期末数 = BZ(1,3)-BZ(2,7)+CL(1,9,'M'); \r\n年初数 = CL(1,9,'M'); "));
    bz.constType = 2;
    // With the subtotals gone the constant comes first and loses its plus sign. Type 2 differs
    // from type 1 in the last argument, 'Y' for 'M'.
    bz.subtotals.clear();
    EXPECT_EQ(FormulaText(columns, bz, amount).section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("期末数 = CL(1,9,'Y'); "));

    ItemFormula fixed;
    fixed.isConst = true;
    // Type 3 writes the amounts themselves, one for each column: 1234.5 stands alone in column 1,
    // and 10 is added behind the account term in column 2.
    fixed.constType = 3;
    fixed.accounts = {{2, "+", "C", "1001"}};
    fixed.fixed = {{1, *platform::Decimal::FromString(u"1234.5")}, {2, *platform::Decimal::FromString(u"10")}};
    EXPECT_EQ(FormulaText(columns, fixed, amount),
              QStringLiteral("期末数 = 1234.5; \r\n年初数 = C('1001','P')+10; "));
    // Nothing to show gives an empty text, not a list of bare column captions.
    EXPECT_EQ(FormulaText(columns, ItemFormula{}, amount), QString());
}

TEST(TemplateItemTree, RebaseAndParentCodes)
{
    // Just the part before the first dot is replaced, so the level parts survive and the bare root
    // code works too.
    EXPECT_EQ(RebaseCode(QStringLiteral("12.01.03."), 40), QStringLiteral("40.01.03."));
    EXPECT_EQ(RebaseCode(QStringLiteral("12."), 40), QStringLiteral("40."));
    EXPECT_EQ(ParentCode(QStringLiteral("12.01.03.")), QStringLiteral("12.01."));
    // The parent of a top item is the root code with its dot, not an empty text.
    EXPECT_EQ(ParentCode(QStringLiteral("12.01.")), QStringLiteral("12."));
}

TEST(TemplateItemTree, ThePickerFlattensSubtotalsWithSignsAndRefusesCycles)
{
    const auto d = [](const char16_t* text) { return *platform::Decimal::FromString(text); };
    // A = +1001 −1002, C = +2001, B = A − C; K a constant (5, 7); M = B − K;
    // G = A + A (no cycle); E = F, F = E (a cycle).
    const QList<PickerItem> items = {{1, QStringLiteral("A"), false, true, false, {}, {}},
                                     {2, QStringLiteral("B"), false, false, true, {}, {}},
                                     {3, QStringLiteral("C"), false, true, false, {}, {}},
                                     {4, QStringLiteral("K"), true, false, false, d(u"5"), d(u"7")},
                                     {5, QStringLiteral("M"), false, false, true, {}, {}},
                                     {6, QStringLiteral("G"), false, false, true, {}, {}},
                                     {7, QStringLiteral("E"), false, false, true, {}, {}},
                                     {8, QStringLiteral("F"), false, false, true, {}, {}}};
    const QList<PickerAccount> accounts = {{1, "+", "Y", 11, "1001", "现金"},
                                           {1, "-", "Y", 12, "1002", "银行存款"},
                                           {3, "+", "C", 21, "2001", "短期借款"}};
    // Item, sign and the item taken in: {2, "-", 3} is the − C in B = A − C.
    const QList<PickerSubtotal> subtotals = {{2, "+", 1}, {2, "-", 3}, {5, "+", 2}, {5, "-", 4},
                                             {6, "+", 1}, {6, "+", 1}, {7, "+", 8}, {8, "+", 7}};
    const auto terms = [](const PickResult& r) {
        QStringList out;
        for (const PickerAccount& a : r.terms)
            out << a.sumType + a.acctCode;
        return out;
    };
    // The minus in front of C turns its +2001 into -2001, while the terms of A keep their signs.
    EXPECT_EQ(terms(ExpandItem(items, accounts, subtotals, 2)), (QStringList{"+1001", "-1002", "-2001"}));
    // K has no accounts, so the terms are those of B, and its constants 5 and 7 come out negated.
    const PickResult m = ExpandItem(items, accounts, subtotals, 5);
    EXPECT_EQ(terms(m), (QStringList{"+1001", "-1002", "-2001"}));
    EXPECT_EQ(m.const1.ToString(), QStringLiteral("-5"));
    EXPECT_EQ(m.const2.ToString(), QStringLiteral("-7"));
    // A is taken in twice and its terms are listed twice. They are not merged, and meeting an item
    // again side by side is no cycle.
    EXPECT_EQ(terms(ExpandItem(items, accounts, subtotals, 6)), (QStringList{"+1001", "-1002", "+1001", "-1002"}));
    // A try block instead of EXPECT_THROW, because the text of the exception is checked too. From
    // E the path goes to F and back to E, and the message names E.
    try {
        ExpandItem(items, accounts, subtotals, 7);
        ADD_FAILURE() << "a cycle expanded";
    } catch (const PickerCycle& e) {
        EXPECT_EQ(e.Text(), QStringLiteral("报表项“E”的小计公式引用了它自身，不能导入。"));
    }
}

} // namespace
