// Placing an account in the chart: level codes, widths, moved subtrees,
// code and full-name cascades, leaf flags.

#include "documents/finance/AccountLevelCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace finance;

namespace {

// Builds small charts of accounts in memory, changes them through the level-code functions and
// checks what the rows look like afterwards. Chart turns short Row literals into accounts,
// deriving parent code, type, depth and name from the level code and full name. Edit and New then
// describe where an account should go, and ApplyLevelCodes carries that out on the list in place.
// State flattens the list into strings keyed by account id, so a test can compare many rows at
// once. A placement holds positions and codes read from the chart as it stands, so it has to be
// built afresh after a change to that chart.
struct Row {
    int id;
    const char* code;
    const char* levelCode;
    bool leaf = true;
    const char* fullName = nullptr;   // the code's name alone when null
    bool inFull = true;
};

// Drops the closing dot, then keeps what stands up to and including the dot before it: "1.02.01."
// gives "1.02." and "1.02." gives "1.". The result keeps its trailing dot, so it can be compared
// directly with another row's levelCode. A bare "1." gives an empty string.
QString ParentOf(const QString& levelCode)
{
    const QString trimmed = levelCode.left(levelCode.size() - 1);
    return trimmed.left(trimmed.lastIndexOf(u'.') + 1);
}

// Rows keep the order they are written in, and nothing checks them against each other. The leaf
// flag in a Row must therefore agree with the children listed, so a row with children needs false.
QList<ChartAccount> Chart(std::initializer_list<Row> rows)
{
    QList<ChartAccount> chart;
    for (const Row& r : rows) {
        ChartAccount a;
        a.acctID = r.id;
        a.acctCode = QString::fromUtf8(r.code);
        a.levelCode = QString::fromUtf8(r.levelCode);
        a.pLevelCode = ParentOf(a.levelCode);
        // The class is the first segment of the level code, so "2.01.01." belongs to type 2.
        a.acctType = a.levelCode.section(u'.', 0, 0).toInt();
        // Depth is the number of dots less one: "1.02." is level 1 and "1.02.01." is level 2. The
        // class root itself would be level 0.
        a.levels = int(a.levelCode.count(u'.')) - 1;
        a.fullName = r.fullName ? QString::fromUtf8(r.fullName) : a.acctCode;
        // The name is the part after the last " - ", so "GP - P - C" gives "C". A full name
        // without that separator is taken whole.
        a.acctName = a.fullName.section(QStringLiteral(" - "), -1);
        a.inFull = r.inFull;
        // isNode is true for an account without children, the same sense in which State prints
        // "leaf".
        a.isNode = r.leaf;
        chart.append(a);
    }
    return chart;
}

// Returns a reference into the list itself, so it is good only while that list is alive and its
// rows are not moved. An unknown id throws, which fails the test and names the id.
const ChartAccount& ByID(const QList<ChartAccount>& chart, int id)
{
    for (const ChartAccount& a : chart)
        if (a.acctID == id)
            return a;
    throw std::runtime_error("no account " + std::to_string(id));
}

// An existing account as loaded, to be placed under parent after the entry
// afterID (0: first; -1: at the end).
AccountPlacement Edit(const QList<ChartAccount>& chart, int id, const QString& parent, int afterID)
{
    // The loaded fields are copied from the untouched row first, and only then is the account
    // given its new parent. A test that changes the code, name or inFull on the result therefore
    // leaves the loaded values as they were, and the difference between the two is what marks the
    // change.
    AccountPlacement p;
    const ChartAccount& a = ByID(chart, id);
    p.account = a;
    p.isNew = false;
    p.loadedLevelCode = a.levelCode;
    p.loadedPLevelCode = a.pLevelCode;
    p.loadedAcctCode = a.acctCode;
    p.loadedLevels = a.levels;
    // The prefix comes from the row's present name and inFull flag, so it must be taken before the
    // caller alters either of them.
    p.loadedPrefix = NamePrefix(a.fullName, a.acctName, a.inFull);
    // A class root such as "1." has no row of its own, so for a top-level account no row matches
    // and loadedParentID keeps its default.
    for (const ChartAccount& other : chart)
        if (other.levelCode == a.pLevelCode)
            p.loadedParentID = other.acctID;
    p.account.pLevelCode = parent;
    // A child's level equals the number of dots in its parent's code: under "1.02." it is 2, the
    // same value Chart derives from "1.02.01.".
    p.account.levels = int(parent.count(u'.'));
    p.account.acctType = parent.section(u'.', 0, 0).toInt();
    const QList<int> entries = PositionEntries(chart, p.account.acctType, parent, id);
    // afterEntry is an index into the entries under the parent, not into the chart, and -1 means
    // the first place. With afterID -1 and no entries the size less one is also -1, so "at the
    // end" of an empty parent is its first place. An afterID of 0 matches no row in these charts
    // and leaves -1 standing.
    p.afterEntry = afterID < 0 ? int(entries.size()) - 1 : -1;
    for (int i = 0; i < entries.size(); ++i)
        if (chart[entries[i]].acctID == afterID)
            p.afterEntry = i;
    return p;
}

// Works like Edit for an account that has no row yet. The loaded fields stay at their defaults and
// levelCode is left unset, since ApplyLevelCodes works out the code and returns it. The name and
// full name are simply the code.
AccountPlacement New(const QList<ChartAccount>& chart, int id, const char* code, const QString& parent, int afterID)
{
    ChartAccount a;
    a.acctID = id;
    a.acctCode = QString::fromUtf8(code);
    a.acctName = a.acctCode;
    a.fullName = a.acctCode;
    a.pLevelCode = parent;
    AccountPlacement p;
    p.account = a;
    p.isNew = true;
    p.account.levels = int(parent.count(u'.'));
    p.account.acctType = parent.section(u'.', 0, 0).toInt();
    const QList<int> entries = PositionEntries(chart, p.account.acctType, parent, id);
    p.afterEntry = afterID < 0 ? int(entries.size()) - 1 : -1;
    for (int i = 0; i < entries.size(); ++i)
        if (chart[entries[i]].acctID == afterID)
            p.afterEntry = i;
    return p;
}

// id → "levelCode levels leaf|node code"
std::map<int, std::string> State(const QList<ChartAccount>& chart)
{
    std::map<int, std::string> state;
    for (const ChartAccount& a : chart)
        state[a.acctID] = (a.levelCode + u' ' + QString::number(a.levels) + QString::fromUtf8(a.isNode ? " leaf " : " node ") +
                           a.acctCode)
                              .toStdString();
    return state;
}

// Offers the shapes the cases need: leaves, a node with two children, a node with an only child,
// and two classes, so that a change in class 1 can be seen to leave class 2 alone.
QList<ChartAccount> SmallChart()
{
    return Chart({{1, "1001", "1.01."},
                  {2, "1002", "1.02.", false},
                  {3, "100201", "1.02.01."},
                  {4, "100202", "1.02.02."},
                  {5, "1122", "1.03."},
                  {6, "2001", "2.01.", false},
                  {7, "200101", "2.01.01."}});
}

// The placement is a function rather than a value because its position has to be looked up in the
// chart the case runs on.
struct Case {
    const char* name;
    std::function<AccountPlacement(const QList<ChartAccount>&)> placement;
    std::map<int, std::string> expected;   // only the rows named
    const char* levelCode;
};

// Each case starts from a new SmallChart, so no case depends on an earlier one. The parent is
// named by its code before the move, and that code may itself shift. Moving 1002 under "1.03."
// takes it out from between 1001 and 1122, so 1122 becomes "1.02." and the moved account ends at
// "1.02.01.", not "1.03.01.".
TEST(AccountLevelCodes, PlacesAndRenumbersAsTheTableSays)
{
    const std::vector<Case> cases{
        {"first child under a leaf: 01 and the parent is no leaf",
         [](const auto& c) { return New(c, 10, "100101", QStringLiteral("1.01."), 0); },
         {{1, "1.01. 1 node 1001"}, {10, "1.01.01. 2 leaf 100101"}},
         "1.01.01."},
        {"第一个 under the class root moves every sibling down with its subtree",
         [](const auto& c) { return New(c, 10, "1000", QStringLiteral("1."), 0); },
         {{10, "1.01. 1 leaf 1000"},
          {1, "1.02. 1 leaf 1001"},
          {2, "1.03. 1 node 1002"},
          {3, "1.03.01. 2 leaf 100201"},
          {5, "1.04. 1 leaf 1122"},
          {6, "2.01. 1 node 2001"}},
         "1.01."},
        {"a class-root parent gets no leaf flag",
         [](const auto& c) { return New(c, 10, "2002", QStringLiteral("2."), 6); },
         {{10, "2.02. 1 leaf 2002"}, {6, "2.01. 1 node 2001"}},
         "2.02."},
        {"subtree moved under a leaf, the old siblings close the gap",
         [](const auto& c) { return Edit(c, 2, QStringLiteral("1.03."), 0); },
         {{1, "1.01. 1 leaf 1001"},
          {5, "1.02. 1 node 1122"},
          {2, "1.02.01. 2 node 1002"},
          {3, "1.02.01.01. 3 leaf 100201"},
          {4, "1.02.01.02. 3 leaf 100202"}},
         "1.02.01."},
        {"the old parent's only child moves away: the old parent is a leaf again",
         [](const auto& c) { return Edit(c, 7, QStringLiteral("2."), 6); },
         {{6, "2.01. 1 leaf 2001"}, {7, "2.02. 1 leaf 200101"}},
         "2.02."},
        {"moving an account down within its parent", [](const auto& c) { return Edit(c, 3, QStringLiteral("1.02."), 4); },
         {{4, "1.02.01. 2 leaf 100202"}, {3, "1.02.02. 2 leaf 100201"}, {2, "1.02. 1 node 1002"}},
         "1.02.02."},
        {"placing an account where it is changes nothing",
         [](const auto& c) { return Edit(c, 4, QStringLiteral("1.02."), 3); },
         {{3, "1.02.01. 2 leaf 100201"}, {4, "1.02.02. 2 leaf 100202"}},
         "1.02.02."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<ChartAccount> chart = SmallChart();
        // Built before the call below, because that call renumbers the very codes the placement is
        // looked up by.
        const AccountPlacement placement = c.placement(chart);
        EXPECT_EQ(ApplyLevelCodes(chart, placement), QString::fromUtf8(c.levelCode));
        const auto state = State(chart);
        // at() throws when an expected account is missing from the chart, so a lost row cannot
        // pass unnoticed.
        for (const auto& [id, expected] : c.expected)
            EXPECT_EQ(state.at(id), expected) << "account " << id;
        // Level codes stay unique.
        QStringList codes;
        for (const ChartAccount& a : chart)
            codes.append(a.levelCode);
        // Covers the rows a case does not name: if two accounts shared a code, the list would
        // shrink below the number of rows.
        codes.removeDuplicates();
        EXPECT_EQ(codes.size(), chart.size());
    }
}

// Both moves compare the complete map, so a row that shifted by mistake shows up. Moving 3002
// behind 3005 pulls 3003, 3004 and 3005 up by one, while 3006 keeps "3.06.". The second move must
// restore the first state exactly, including the child's code.
TEST(AccountLevelCodes, MovingDownFromTwoToFiveAndBack)
{
    QList<ChartAccount> chart =
        Chart({{1, "3001", "3.01."}, {2, "3002", "3.02.", false}, {21, "300201", "3.02.01."}, {3, "3003", "3.03."},
               {4, "3004", "3.04."}, {5, "3005", "3.05."}, {6, "3006", "3.06."}});
    ApplyLevelCodes(chart, Edit(chart, 2, QStringLiteral("3."), 5));
    EXPECT_EQ(State(chart),
              (std::map<int, std::string>{{1, "3.01. 1 leaf 3001"}, {3, "3.02. 1 leaf 3003"}, {4, "3.03. 1 leaf 3004"},
                                          {5, "3.04. 1 leaf 3005"}, {2, "3.05. 1 node 3002"},
                                          {21, "3.05.01. 2 leaf 300201"}, {6, "3.06. 1 leaf 3006"}}));
    // Edit runs again on the changed chart, where the account now sits at "3.05.", so its loaded
    // codes match the rows.
    ApplyLevelCodes(chart, Edit(chart, 2, QStringLiteral("3."), 1));
    EXPECT_EQ(State(chart),
              (std::map<int, std::string>{{1, "3.01. 1 leaf 3001"}, {2, "3.02. 1 node 3002"},
                                          {21, "3.02.01. 2 leaf 300201"}, {3, "3.03. 1 leaf 3003"},
                                          {4, "3.04. 1 leaf 3004"}, {5, "3.05. 1 leaf 3005"}, {6, "3.06. 1 leaf 3006"}}));
}

// Two digits hold 99 siblings. The hundredth needs three, so every sibling is padded again,
// "1.03." to "1.003.", and the new prefix is passed down to the children. A child's own segment
// keeps its width because its level did not grow: "1.03.01." becomes "1.003.01.".
TEST(AccountLevelCodes, AHundredthSiblingWidensEveryCodeOfTheLevel)
{
    QList<ChartAccount> chart;
    for (int i = 1; i <= 99; ++i) {
        ChartAccount a;
        a.acctID = i;
        a.acctCode = QString::number(1000 + i);
        a.levelCode = QStringLiteral("1.%1.").arg(i, 2, 10, QLatin1Char('0'));
        a.pLevelCode = QStringLiteral("1.");
        chart.append(a);
    }
    chart.append(Chart({{200, "100301", "1.03.01."}}));
    // Index 2 is account 3, which has just been given a child and so can no longer be a leaf.
    chart[2].isNode = false;
    EXPECT_EQ(ApplyLevelCodes(chart, New(chart, 100, "1100", QStringLiteral("1."), -1)), QStringLiteral("1.100."));
    EXPECT_EQ(ByID(chart, 3).levelCode, QStringLiteral("1.003."));
    EXPECT_EQ(ByID(chart, 200).levelCode, QStringLiteral("1.003.01."));
    EXPECT_EQ(ByID(chart, 200).pLevelCode, QStringLiteral("1.003."));
    EXPECT_EQ(ByID(chart, 99).levelCode, QStringLiteral("1.099."));
}

// A descendant's code changes only where it begins with the old code of its ancestor: 1001 to 1002
// turns 100101 into 100201, while X01 stays. Descent is decided by the level code and not by the
// account code, which is why 100102 at "1.02." is left alone.
TEST(AccountLevelCodes, DescendantsCodesFollowAChangedCode)
{
    QList<ChartAccount> chart = Chart({{1, "1001", "1.01.", false}, {2, "100101", "1.01.01."}, {3, "X01", "1.01.02."},
                                       {4, "100102", "1.02."}});
    AccountPlacement p = Edit(chart, 1, QStringLiteral("1."), 0);
    // Set after Edit, so loadedAcctCode still holds 1001 and the two can be told apart.
    p.account.acctCode = QStringLiteral("1002");
    ApplyLevelCodes(chart, p);
    EXPECT_EQ(ByID(chart, 1).acctCode, QStringLiteral("1002"));
    EXPECT_EQ(ByID(chart, 2).acctCode, QStringLiteral("100201"));
    EXPECT_EQ(ByID(chart, 3).acctCode, QStringLiteral("X01"));
    // Not a descendant: its code stays although it begins with 1001.
    EXPECT_EQ(ByID(chart, 4).acctCode, QStringLiteral("100102"));
    EXPECT_TRUE(ByID(chart, 2).changed);
    EXPECT_FALSE(ByID(chart, 4).changed);
}

// The new code 6001 is itself free. The clash comes from the cascade, which would turn 500101 into
// 600101, the code account 3 already has.
TEST(AccountLevelCodes, ACascadeThatMeetsAnotherAccountsCodeIsRefusedAndChangesNothing)
{
    QList<ChartAccount> chart = Chart({{1, "5001", "4.01.", false}, {2, "500101", "4.01.01."},
                                       {3, "600101", "4.02.", true, "应付 - 600101"}});
    const QList<ChartAccount> before = chart;
    AccountPlacement p = Edit(chart, 1, QStringLiteral("4."), 0);
    p.account.acctCode = QStringLiteral("6001");
    try {
        // Has to throw before a row is altered, since the list is changed in place and the caller
        // would otherwise be left with half a cascade.
        ApplyLevelCodes(chart, p);
        ADD_FAILURE() << "no clash";
    } catch (const CodeClashError& e) {
        // The message names the account already holding the code, as code, hyphen and full name,
        // which is why 600101 appears twice.
        EXPECT_EQ(e.Message(), QStringLiteral("输入的科目代码不能与科目[600101-应付 - 600101]重复。请修改科目代码，确保所有科目代码唯一。"));
    }
    EXPECT_EQ(State(chart), State(before));
}

// The inFull flag decides whether an account's name appears in the full names below it. With it
// off for P, the child reads "GP - C"; with it on again, "GP - P - C". The child's own row is
// never edited here, so its full name changes only by following P.
TEST(AccountLevelCodes, FullNamesFollowInFull)
{
    QList<ChartAccount> chart = Chart({{1, "GP", "6.01.", false}, {2, "P", "6.01.01.", false, "GP - P"},
                                       {3, "C", "6.01.01.01.", true, "GP - P - C"}});
    AccountPlacement off = Edit(chart, 2, QStringLiteral("6.01."), 0);
    off.account.inFull = false;
    ApplyLevelCodes(chart, off);
    EXPECT_EQ(ByID(chart, 3).fullName, QStringLiteral("GP - C"));
    // A new placement is needed here because the prefix the child carries is now "GP", without P,
    // and loadedPrefix has to describe that state.
    AccountPlacement on = Edit(chart, 2, QStringLiteral("6.01."), 0);
    on.account.inFull = true;
    ApplyLevelCodes(chart, on);
    EXPECT_EQ(ByID(chart, 3).fullName, QStringLiteral("GP - P - C"));
    // A renamed account: its own full name is the caller's, its children's follow.
    AccountPlacement renamed = Edit(chart, 2, QStringLiteral("6.01."), 0);
    renamed.account.acctName = QStringLiteral("Q");
    renamed.account.fullName = FullNameUnder(QStringLiteral("GP"), QStringLiteral("Q"));
    EXPECT_EQ(ApplyLevelCodes(chart, renamed), QStringLiteral("6.01.01."));
    EXPECT_EQ(ByID(chart, 3).fullName, QStringLiteral("GP - Q - C"));
}

} // namespace

namespace {

// The result lists the ids removed, the account first and then its descendants. Later siblings
// move up, 1122 from "1.03." to "1.02.", and are marked changed, while earlier ones are not.
// Taking away an only child also turns the parent back into a leaf.
TEST(AccountLevelCodes, RemovingASubtreeClosesTheGap)
{
    QList<ChartAccount> chart = SmallChart();
    EXPECT_EQ(RemoveSubtree(chart, 2), (QList<int>{2, 3, 4}));
    EXPECT_EQ(State(chart), (std::map<int, std::string>{{1, "1.01. 1 leaf 1001"}, {5, "1.02. 1 leaf 1122"},
                                                        {6, "2.01. 1 node 2001"}, {7, "2.01.01. 2 leaf 200101"}}));
    EXPECT_TRUE(ByID(chart, 5).changed);
    EXPECT_FALSE(ByID(chart, 1).changed);
    // The only child: the parent becomes a leaf.
    EXPECT_EQ(RemoveSubtree(chart, 7), QList<int>{7});
    EXPECT_TRUE(ByID(chart, 6).isNode);
}

// The reverse of widening: 99 remaining siblings fit in two digits, so even those before the gap
// get a new code, "0.049." becoming "0.49.". Those behind it also move up by one, so "0.100."
// becomes "0.99." and takes its child along.
TEST(AccountLevelCodes, RemovingOneOfAHundredSiblingsNarrowsTheRest)
{
    QList<ChartAccount> chart;
    for (int i = 1; i <= 100; ++i) {
        ChartAccount a;
        a.acctID = i;
        a.acctCode = QString::number(i);
        a.acctType = 0;
        a.levelCode = QStringLiteral("0.%1.").arg(i, 3, 10, QLatin1Char('0'));
        a.pLevelCode = QStringLiteral("0.");
        chart.append(a);
    }
    chart.append(Chart({{500, "child", "0.100.01."}}));
    RemoveSubtree(chart, 50);
    EXPECT_EQ(ByID(chart, 49).levelCode, QStringLiteral("0.49."));
    EXPECT_EQ(ByID(chart, 51).levelCode, QStringLiteral("0.50."));
    EXPECT_EQ(ByID(chart, 100).levelCode, QStringLiteral("0.99."));
    EXPECT_EQ(ByID(chart, 500).levelCode, QStringLiteral("0.99.01."));
    EXPECT_EQ(ByID(chart, 500).pLevelCode, QStringLiteral("0.99."));
}

} // namespace

namespace {

// Check-item categories of type 5 placed through the same functions.
TEST(AccountLevelCodes, CategoriesKeepTheirTreeTheSameWay)
{
    const auto categories = [] {
        return Chart({{1, "A", "5.01."}, {2, "B", "5.02.", false}, {21, "B1", "5.02.01."}, {3, "C", "5.03.", false},
                      {31, "C1", "5.03.01."}});
    };
    // A new category after the first of three siblings.
    QList<ChartAccount> tree = categories();
    EXPECT_EQ(ApplyLevelCodes(tree, New(tree, 9, "N", QStringLiteral("5."), 1)), QStringLiteral("5.02."));
    EXPECT_EQ(ByID(tree, 2).levelCode, QStringLiteral("5.03."));
    EXPECT_EQ(ByID(tree, 21).levelCode, QStringLiteral("5.03.01."));
    EXPECT_EQ(ByID(tree, 3).levelCode, QStringLiteral("5.04."));
    // The third top category with its children moved to the first place.
    tree = categories();
    ApplyLevelCodes(tree, Edit(tree, 3, QStringLiteral("5."), 0));
    EXPECT_EQ(State(tree), (std::map<int, std::string>{{3, "5.01. 1 node C"}, {31, "5.01.01. 2 leaf C1"},
                                                       {1, "5.02. 1 leaf A"}, {2, "5.03. 1 node B"},
                                                       {21, "5.03.01. 2 leaf B1"}}));
}

} // namespace

namespace {

// A save reads only the rows under its scope: placing the account in that
// part of the chart must give every row of it what placing it in the whole
// chart gives, and no row outside it may change.
TEST(AccountLevelCodes, ThePartUnderASavesScopeChangesAsTheWholeChart)
{
    const QList<ChartAccount> chart = Chart({{1, "1001", "1.01.", false},
                                             {11, "100101", "1.01.01.", false},
                                             {111, "10010101", "1.01.01.01."},
                                             {12, "100102", "1.01.02."},
                                             {2, "1002", "1.02."},
                                             {3, "1003", "1.03.", false},
                                             {31, "100301", "1.03.01."},
                                             {4, "2001", "2.01.", false},
                                             {41, "200101", "2.01.01."},
                                             {5, "2002", "2.02.", true, "2002"},
                                             {6, "3001", "3.01.", false, "组", false},
                                             {61, "300101", "3.01.01.", true, "300101"}});
    const std::vector<std::pair<const char*, std::function<AccountPlacement(const QList<ChartAccount>&)>>> cases{
        {"new, first under a node", [](const auto& c) { return New(c, 90, "100100", QStringLiteral("1.01."), 0); }},
        {"new, first child of a leaf", [](const auto& c) { return New(c, 90, "100201", QStringLiteral("1.02."), 0); }},
        {"new, first under the class root", [](const auto& c) { return New(c, 90, "1000", QStringLiteral("1."), 0); }},
        {"subtree moved to another parent",
         [](const auto& c) { return Edit(c, 11, QStringLiteral("1.03."), 0); }},
        {"only child moved into another class",
         [](const auto& c) { return Edit(c, 41, QStringLiteral("1.02."), -1); }},
        {"a subtree moved down within its parent",
         [](const auto& c) { return Edit(c, 1, QStringLiteral("1."), 3); }},
        {"a child moved up to the class root",
         [](const auto& c) { return Edit(c, 31, QStringLiteral("1."), 0); }},
        {"renamed under a parent that is not in full",
         [](const auto& c) {
             // The parent has inFull off, so the new full name is the bare name with no prefix.
             AccountPlacement p = Edit(c, 61, QStringLiteral("3.01."), 0);
             p.account.acctName = QStringLiteral("新名");
             p.account.fullName = QStringLiteral("新名");
             return p;
         }},
        {"a parent's name leaves its children's full names",
         [](const auto& c) {
             AccountPlacement p = Edit(c, 1, QStringLiteral("1."), 0);
             p.account.inFull = false;
             return p;
         }},
    };
    for (const auto& [name, placementOf] : cases) {
        SCOPED_TRACE(name);
        QList<ChartAccount> whole = chart;
        // One placement serves both lists, because afterEntry counts entries under the parent and
        // not rows of the chart. That holds only if the part contains the same siblings as the
        // whole.
        const AccountPlacement placement = placementOf(whole);
        ASSERT_FALSE(NeedsEveryCode(placement));
        const QStringList scope = SaveScope(placement);
        QList<ChartAccount> part;
        // The account's own row is kept by id as well, whether or not its present code falls under
        // the scope. A new account has no row in the chart yet, so this adds nothing for it.
        for (const ChartAccount& row : chart)
            if (InSaveScope(scope, row.levelCode) || row.acctID == placement.account.acctID)
                part.append(row);
        // The two calls may run in either order, which does no harm since each changes its own
        // list.
        EXPECT_EQ(ApplyLevelCodes(part, placement), ApplyLevelCodes(whole, placement));
        const auto partState = State(part);
        // Walks the whole chart after the change, so it also meets the newly placed account. A row
        // absent from the part must be unchanged, because a save working on the part could not
        // have written it.
        for (const ChartAccount& row : whole) {
            const auto found = partState.find(row.acctID);
            if (found == partState.end()) {
                EXPECT_FALSE(row.changed) << "account " << row.acctID << " outside the scope changed";
                continue;
            }
            const ChartAccount& same = ByID(part, row.acctID);
            EXPECT_EQ(found->second, State({row}).at(row.acctID)) << "account " << row.acctID;
            EXPECT_EQ(same.fullName, row.fullName) << "account " << row.acctID;
            EXPECT_EQ(same.changed, row.changed) << "account " << row.acctID;
        }
    }
    // A changed code is checked against every code: the save reads the whole chart.
    AccountPlacement recoded = Edit(chart, 1, QStringLiteral("1."), 0);
    // Recoding 1001 to 1009 can cascade into descendants' codes and meet an account in any class,
    // which no level-code prefix could limit. A new account with the same code does not ask for
    // the whole chart.
    recoded.account.acctCode = QStringLiteral("1009");
    EXPECT_TRUE(NeedsEveryCode(recoded));
    EXPECT_FALSE(NeedsEveryCode(New(chart, 90, "1009", QStringLiteral("1."), 0)));
}

} // namespace

// The match is on the text including the prefix's closing dot. That dot keeps "1.011." out of the
// scope of "1.01.", and also "1.01" with no dot and "1.01。" with a full-width stop. An ancestor
// such as "1." is shorter than the prefix and so lies outside.
TEST(AccountLevelCodes, TheSaveScopeHoldsTheCodesThatBeginWithOneOfItsPrefixes)
{
    const QStringList scope{QStringLiteral("1.01."), QStringLiteral("2.")};
    const struct {
        const char16_t* code;
        bool in;
    } cases[] = {{u"1.01.", true},    {u"1.01.007.", true}, {u"2.05.", true},  {u"1.01", false},
                 {u"1.02.001.", false}, {u"1.011.", false},  {u"1.", false},    {u"", false},
                 {u"3.01.", false},     {u"1.01。", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.code).toStdString());
        EXPECT_EQ(InSaveScope(scope, QStringView(c.code)), c.in);
    }
    // A null code behaves like an empty one, and an empty scope holds no code at all rather than
    // every code.
    EXPECT_FALSE(InSaveScope(scope, QStringView()));
    EXPECT_FALSE(InSaveScope({}, QStringView(u"1.01.")));
}
