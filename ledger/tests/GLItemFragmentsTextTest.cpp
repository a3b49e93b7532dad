// The fragment builders' texts, exact: the filter of every item type with
// and without a value, the account, frozen-account and currency parts, the
// grouping columns of the three layouts, and the key and name statements of
// every type for the Item and the Stat columns.

#include "ledger/GLItemFragments.h"
#include "ledger/tests/GLItemConditions.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

using glitemtest::Conditions;

namespace {

// Pins the exact SQL text that GLItemFragments builds, by plain string comparison with no database
// behind it. The tests fill a Conditions record, pass it with the two table names to a new
// builder, and compare a fragment with a table row or a spelled-out text. The pair given to Types
// picks the layout: equal types mean items within account, detail type "A" means accounts within
// item, and two other types mean two dimensions. In two dimensions the item type's key moves to
// the Stat columns and the detail type's key takes the Item columns. Blanks, brackets and CR LF
// count in the comparisons.
const QString kSource = QStringLiteral("#TAcctItemSource");
const QString kBalance = QStringLiteral("#TGLItemPeriodBalance");

// {S} stands for the source table, {B} for the balance table, \n for the
// statements' CR LF, {DEFREFSn} for the eight statements that take the
// value of check item n from DefRef1 to DefRef8.
QString Expand(const char* text)
{
    QString s = QString::fromUtf8(text);
    // These two ids have to cover the check items used in kStatements. A {DEFREFSn} marker with
    // another n would stay in the expected text and fail the comparison, so a new DEF or LEVEL row
    // with a new id needs its id here too.
    for (const char* n : {"3", "12"}) {
        QStringList refs;
        // The order 1 to 8 is part of the expected text and has an effect in SQL: each statement
        // overwrites ItemID, so if DefRef2 and DefRef5 both hold a value of the check item, the
        // one from DefRef5 stays. For i = 2 and n = 3 the line reads "UPDATE {S} SET ItemID =
        // DefRef2 ... WHERE {S}.DefRef2 = T0102055.DacvID AND T0102055.ACheckID = 3".
        for (int i = 1; i <= 8; ++i)
            refs << QStringLiteral("UPDATE {S} SET ItemID = DefRef%1 FROM T0102055 WHERE {S}.DefRef%1 = T0102055.DacvID "
                                   "AND T0102055.ACheckID = %2")
                        .arg(i)
                        .arg(QLatin1String(n));
        // Runs before the other replacements, because the inserted statements themselves contain
        // {S} and are joined with a bare \n.
        s.replace(QStringLiteral("{DEFREFS%1}").arg(QLatin1String(n)), refs.join(u'\n'));
    }
    s.replace(QLatin1String("{S}"), kSource);
    s.replace(QLatin1String("{B}"), kBalance);
    // Done once and last, so that the line ends of the inserted statements are converted too. The
    // literals must hold \n alone; a \r\n written there would come out as \r\r\n.
    s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return s;
}

// Called anew for each expectation, so that a Set or Types made in between shows in the next
// fragment.
GLItemFragments Builder(const Conditions& c) { return GLItemFragments(c.Record(), kSource, kBalance); }

// Turns both sides of a comparison into UTF-8 std::string, which compares directly with the char
// literals of the tables and which gtest prints as readable text when a test fails.
std::string Text(const QString& s) { return s.toStdString(); }

// ---- GetItemFilter

struct FilterCase {
    // The type as Conditions::Types takes it. This and the value fields must be "" rather than
    // null when unused, since the trace text appends them to a std::string.
    const char* type;
    // the value fields of the Item prefix ("" for none)
    const char* id;
    // Read by the types that are narrowed by a code, such as W, OG, SO, PO, SYS:DC, SYS:SA and
    // SYS:CI. Where a row also has an id, as SYS:SA with id 2 and code SA'1, the code decides and
    // the id does not appear in the filter.
    const char* code;
    // A class is matched by prefix: '01.02.%' takes 01.02. itself and 01.02.05. below it, while
    // the closing dot keeps 01.020. out.
    const char* levelCode;
    // Filled in a W row alone. With a warehouse code given, FTCode is always compared as well: an
    // empty ftCode gives ISNULL(FTCode,'') = '', which matches rows where the column is NULL or
    // empty.
    const char* ftCode;
    const char* project;
    // The bare condition without outer brackets; GetBalanceWhere and GetDocWhere put those around
    // it.
    const char* expected;
};

// Without a value a type still demands that its own column is filled, so rows that don't belong to
// the type drop out. Text values are quoted with inner quotes doubled (A'1 becomes 'A''1'), ids go
// in unquoted. Level codes differ by type: for SYS:SQ and SYS:CQ the level code alone narrows, but
// for SYS:PM the level code 01. with neither id nor code leaves the filter at PartID IS NOT NULL.
const FilterCase kFilters[] = {
    {"D", "", "", "", "", "", "DeptID IS NOT NULL"},
    {"D", "12", "", "", "", "", "DeptID = 12"},
    {"W", "", "", "", "", "", "WHCode IS NOT NULL"},
    {"W", "", "A'1", "", "F1", "", "ISNULL(FTCode,'') = 'F1' AND WHCode = 'A''1'"},
    {"W", "", "W2", "", "", "", "ISNULL(FTCode,'') = '' AND WHCode = 'W2'"},
    {"S", "", "", "", "", "", "SupplierID IS NOT NULL"},
    {"S", "7", "", "", "", "", "SupplierID = 7"},
    {"C", "", "", "", "", "", "CustomerID IS NOT NULL"},
    {"C", "9", "", "", "", "", "CustomerID = 9"},
    {"P", "", "", "", "", "", "PartID IS NOT NULL"},
    {"P", "31", "", "", "", "", "PartID = 31"},
    {"E", "", "", "", "", "", "EmpID IS NOT NULL"},
    {"E", "4", "", "", "", "", "EmpID = 4"},
    {"OG", "", "", "", "", "", "OGCode IS NOT NULL"},
    {"OG", "", "OG'1", "", "", "", "OGCode = 'OG''1'"},
    {"SO", "", "", "", "", "", "SOCode IS NOT NULL"},
    {"SO", "", "S1", "", "", "", "SOCode = 'S1'"},
    {"PO", "", "", "", "", "", "POCode IS NOT NULL"},
    {"PO", "", "P1", "", "", "", "POCode = 'P1'"},
    // the project type reads Project alone (ItemCode holds the shown code)
    {"PJ", "", "PC", "", "", "", "Project IS NOT NULL"},
    {"PJ", "", "", "", "", "X'Y", "Project = 'X''Y'"},
    {"SYS:SG", "", "", "", "", "", "SupplierID IS NOT NULL"},
    {"SYS:SG", "3", "", "", "", "", "SupplierID IN (SELECT SupplierID FROM T0103010 WHERE SuppGroupID = 3)"},
    {"SYS:SQ", "", "", "", "", "", "SupplierID IS NOT NULL"},
    {"SYS:SQ", "", "", "01.02.", "", "",
     "SupplierID IN (SELECT T0103010.SupplierID FROM T0103010 LEFT OUTER JOIN T0100095 ON T0103010.AddressID = "
     "T0100095.AddressID LEFT OUTER JOIN T0110100 ON T0100095.DistrictID = T0110100.ID WHERE LevelCode LIKE '01.02.%')"},
    {"SYS:CG", "", "", "", "", "", "CustomerID IS NOT NULL"},
    {"SYS:CG", "5", "", "", "", "", "CustomerID IN (SELECT CustomerID FROM T0108010 WHERE CustGroupID = 5)"},
    {"SYS:CQ", "", "", "", "", "", "CustomerID IS NOT NULL"},
    {"SYS:CQ", "", "", "0'1.", "", "",
     "CustomerID IN (SELECT T0108010.CustomerID FROM T0108010 LEFT OUTER JOIN T0100095 ON T0108010.AddressID = "
     "T0100095.AddressID LEFT OUTER JOIN T0110100 ON T0100095.DistrictID = T0110100.ID WHERE LevelCode LIKE '0''1.%')"},
    {"SYS:DC", "", "", "", "", "", "CustomerID IS NOT NULL"},
    {"SYS:DC", "", "DC1", "", "", "", "CustomerID IN (SELECT CustomerID FROM T0108010 WHERE DCCode = 'DC1')"},
    {"SYS:SA", "", "", "", "", "", "CustomerID IS NOT NULL"},
    {"SYS:SA", "2", "SA'1", "", "", "", "CustomerID IN (SELECT CustomerID FROM T0108010 WHERE SACode = 'SA''1')"},
    {"SYS:CI", "", "", "", "", "", "CustomerID IS NOT NULL"},
    {"SYS:CI", "", "IN1", "", "", "", "CustomerID IN (SELECT CustomerID FROM T0108010 WHERE Industry = 'IN1')"},
    {"SYS:PG", "", "", "", "", "", "PartID IS NOT NULL"},
    {"SYS:PG", "6", "", "", "", "", "PartID IN (SELECT PartID FROM T0101010 WHERE MCa = 6)"},
    {"SYS:PM", "", "", "01.", "", "", "PartID IS NOT NULL"},
    {"SYS:PM", "8", "M1", "01.", "", "",
     "PartID IN (SELECT PartID FROM T0101010 LEFT OUTER JOIN T0101001 ON T0101010.MCID = T0101001.MCID WHERE "
     "LevelCode LIKE '01.%')"},
    {"SYS:PC", "", "", "", "", "", "PartID IS NOT NULL"},
    {"SYS:PC", "9", "C1", "02.01.", "", "",
     "PartID IN (SELECT PartID FROM T0101010 LEFT OUTER JOIN T0101001 ON T0101010.MCSID = T0101001.MCID WHERE "
     "LevelCode LIKE '02.01.%')"},
};

// Repeats one condition over the eight value columns, joined by OR and without outer brackets: "
// DefRef1 " + set, then " OR DefRef2 " + set, up to DefRef8. The leading blank belongs to the
// expected text.
QString DefRefs(const QString& set)
{
    QString f = QStringLiteral(" DefRef1 ") + set;
    // The column number is filled in before the condition is joined on, so the percent sign of a
    // LIKE pattern in the condition never passes through arg.
    for (int i = 2; i <= 8; ++i)
        f += QStringLiteral(" OR DefRef%1 ").arg(i) + set;
    return f;
}

} // namespace

TEST(GLItemFragmentTexts, ItemFilterOfEveryTypeWithAndWithoutAValueOnBothPrefixes)
{
    for (const FilterCase& c : kFilters) {
        SCOPED_TRACE(std::string(c.type) + " id=" + c.id + " code=" + c.code + " level=" + c.levelCode);
        const QString type = QString::fromLatin1(c.type);
        Conditions item;
        // Equal types make this a one-dimension record, though the prefix passed to GetItemFilter
        // decides which fields are read.
        item.Types(type, type).Set({{"ItemID", QString::fromUtf8(c.id)},
                                    {"ItemCode", QString::fromUtf8(c.code)},
                                    {"ItemLevelCode", QString::fromUtf8(c.levelCode)},
                                    {"ItemFTCode", QString::fromUtf8(c.ftCode)},
                                    {"Project", QString::fromUtf8(c.project)}});
        EXPECT_EQ(Text(Builder(item).GetItemFilter(QStringLiteral("Item"))), c.expected);
        // The same values in the Detail fields give the same filter for the
        // detail type; the Item fields are not read.
        Conditions detail;
        // The item type E and the values 99 and zz are decoys. For the row D with id 12, a builder
        // that read the wrong prefix would give DeptID = 99 instead of DeptID = 12.
        detail.Types(QStringLiteral("E"), type)
            .Set({{"DetailID", QString::fromUtf8(c.id)},
                  {"DetailCode", QString::fromUtf8(c.code)},
                  {"DetailLevelCode", QString::fromUtf8(c.levelCode)},
                  {"DetailFTCode", QString::fromUtf8(c.ftCode)},
                  {"DetailProject", QString::fromUtf8(c.project)},
                  {"ItemID", QStringLiteral("99")},
                  {"ItemCode", QStringLiteral("zz")},
                  {"ItemLevelCode", QStringLiteral("zz.")},
                  {"Project", QStringLiteral("zz")}});
        EXPECT_EQ(Text(Builder(detail).GetItemFilter(QStringLiteral("Detail"))), c.expected);
    }
}

TEST(GLItemFragmentTexts, CheckItemFiltersTestTheEightValueColumns)
{
    Conditions c;
    c.Types(QStringLiteral("DEF:3"), QStringLiteral("DEF:3"));
    // With no value chosen, a row qualifies when at least one of its eight columns holds some
    // value of check item 3. The 3 comes from the type "DEF:3".
    const QString all = QStringLiteral("IN (SELECT DacvID FROM T0102055 WHERE ACheckID = 3)");
    EXPECT_EQ(Text(Builder(c).GetItemFilter(QStringLiteral("Item"))), Text(DefRefs(all)));
    // Checks the leading blank against a literal, independently of the DefRefs helper that made
    // the expected text above. The 21 characters are the blank, DefRef1, a blank, "IN (SELECT", a
    // blank and the D of DacvID.
    EXPECT_EQ(Text(Builder(c).GetItemFilter(QStringLiteral("Item")).left(21)), " DefRef1 IN (SELECT D");

    // A chosen value changes the shape of the filter: a single EXISTS replaces the eight OR terms.
    // It holds only if value 41 really belongs to check item 3 and one of the eight columns
    // contains it.
    c.Set({{"ItemID", QStringLiteral("41")}});
    EXPECT_EQ(Text(Builder(c).GetItemFilter(QStringLiteral("Item"))),
              Text(QStringLiteral(" EXISTS (SELECT 1 FROM T0102055 WHERE ACheckID = 3 AND DacvID = 41 AND DacvID IN "
                                  "(DefRef1, DefRef2, DefRef3, DefRef4, DefRef5, DefRef6, DefRef7, DefRef8))")));

    Conditions l;
    l.Types(QStringLiteral("LEVEL:12"), QStringLiteral("A")).Set({{"ItemID", QStringLiteral("5")}});
    // A class is chosen by its level code; an id alone does not narrow.
    EXPECT_EQ(Text(Builder(l).GetItemFilter(QStringLiteral("Item"))),
              Text(DefRefs(QStringLiteral("IN (SELECT DacvID FROM T0102055 WHERE ACheckID = 12)"))));
    // ItemID is still 5 from the Set above, yet the expected text has no 5 in it: the level code
    // alone now narrows. The quote in 01'. is doubled before the % is added.
    l.Set({{"ItemLevelCode", QStringLiteral("01'.")}});
    EXPECT_EQ(Text(Builder(l).GetItemFilter(QStringLiteral("Item"))),
              Text(DefRefs(QStringLiteral("IN (SELECT T0102055.DacvID FROM T0102055 LEFT OUTER JOIN T0102053 ON "
                                          "T0102055.DacvLevel = T0102053.DacvLevel AND T0102055.ACheckID = "
                                          "T0102053.ACheckID WHERE T0102055.ACheckID = 12 AND DacvLevelCode LIKE '01''.%')"))));
}

// Both conditions are built from the same parts in the same order, each in its own brackets and
// joined by AND. They differ in column names: balances use AcctID and CurrCode, vouchers ItAcctID
// and ItCur. The record c is changed step by step, so each expectation also rests on the fields
// set before it.
TEST(GLItemFragmentTexts, BalanceAndVoucherConditionsJoinItemAccountFrozenAndCurrencyParts)
{
    Conditions c;
    c.Types(QStringLiteral("S"), QStringLiteral("S"));
    // Equal item and detail types yield the item filter once, not twice, and fields that are not
    // set add no empty brackets.
    EXPECT_EQ(Text(Builder(c).GetBalanceWhere()), "(SupplierID IS NOT NULL)");
    EXPECT_EQ(Text(Builder(c).GetDocWhere()), "(SupplierID IS NOT NULL)");

    // A value of 0 means that frozen accounts are left out, which is why the part is a NOT IN over
    // the accounts with Frozen = 1.
    c.Set({{"Frozen", QStringLiteral("0")}});
    EXPECT_EQ(Text(Builder(c).GetBalanceWhere()),
              "(SupplierID IS NOT NULL) AND (AcctID NOT IN (SELECT AcctID FROM T0102010 WHERE Frozen = 1))");
    EXPECT_EQ(Text(Builder(c).GetDocWhere()),
              "(SupplierID IS NOT NULL) AND (ItAcctID NOT IN (SELECT AcctID FROM T0102010 WHERE Frozen = 1))");

    // One account: the frozen-account test gives way to the account.
    c.Set({{"BeginAcctID", QStringLiteral("2202")}, {"CurrCode", QStringLiteral("U'S")}});
    // Frozen is still 0 here, so the text shows that a given account replaces the frozen test
    // instead of adding to it. The account id goes in as a number, the currency as quoted text.
    EXPECT_EQ(Text(Builder(c).GetBalanceWhere()), "(SupplierID IS NOT NULL) AND (AcctID = 2202) AND (CurrCode = 'U''S')");
    EXPECT_EQ(Text(Builder(c).GetDocWhere()), "(SupplierID IS NOT NULL) AND (ItAcctID = 2202) AND (ItCur = 'U''S')");

    // Accounts within item: no detail part.
    c.Types(QStringLiteral("S"), QStringLiteral("A")).Set({{"ItemID", QStringLiteral("7")}, {"CurrCode", QStringLiteral("ALLCUR")}});
    // BeginAcctID 2202 is carried over from above and still applies after the change of types. The
    // currency value ALLCUR stands for no restriction, so the currency part disappears.
    EXPECT_EQ(Text(Builder(c).GetBalanceWhere()), "(SupplierID = 7) AND (AcctID = 2202)");

    // Two dimensions: the detail's filter on the detail fields; a detail
    // project whatever Project holds.
    Conditions two;
    // The item district reads ItemLevelCode and the detail project reads DetailProject. Project is
    // filled with ITEM so that a mix-up would show as Project = 'ITEM'.
    two.Types(QStringLiteral("SYS:SQ"), QStringLiteral("PJ"))
        .Set({{"ItemLevelCode", QStringLiteral("01.")}, {"Project", QStringLiteral("ITEM")}, {"DetailProject", QStringLiteral("D'1")}});
    const std::string district = "SupplierID IN (SELECT T0103010.SupplierID FROM T0103010 LEFT OUTER JOIN T0100095 ON "
                                 "T0103010.AddressID = T0100095.AddressID LEFT OUTER JOIN T0110100 ON T0100095.DistrictID = "
                                 "T0110100.ID WHERE LevelCode LIKE '01.%')";
    EXPECT_EQ(Text(Builder(two).GetBalanceWhere()), "(" + district + ") AND (Project = 'D''1')");
    // With the detail project emptied, the filter falls back to Project IS NOT NULL and still does
    // not take up ITEM from Project.
    two.Set({{"DetailProject", QString()}, {"CurrCode", QStringLiteral("USD")}});
    EXPECT_EQ(Text(Builder(two).GetDocWhere()), "(" + district + ") AND (Project IS NOT NULL) AND (ItCur = 'USD')");

    // DEF:3 with no value inside the brackets, with its leading blank.
    Conditions def;
    // The outer brackets matter most for this type. Its filter is a chain of ORs, and AND binds
    // tighter in SQL, so without them an account part added behind it would apply to the DefRef8
    // term alone.
    def.Types(QStringLiteral("DEF:3"), QStringLiteral("A"));
    EXPECT_EQ(Text(Builder(def).GetBalanceWhere()),
              "(" + Text(DefRefs(QStringLiteral("IN (SELECT DacvID FROM T0102055 WHERE ACheckID = 3)"))) + ")");
}

namespace {

// One pair of types with the column lists and tests expected for it. A group has an outer key, by
// which the rows are collected, and an inner key, which tells the detail rows apart.
struct LayoutCase {
    const char* item;
    const char* detail;
    const char* group;
    // A select list of eight fixed places with NULL in the unused ones: AcctID is first, ItemID
    // second, ItemCode third, StatID sixth and StatCode seventh. It ends in a comma because more
    // columns follow; in the two-dimension rows a blank comes after that comma and is compared
    // too.
    const char* selectGroup;
    // The outer key alone: the account for items within account, the item for accounts within
    // item, the Stat column in two dimensions.
    const char* collect;
    // The same eight places as selectGroup, with the inner key set to NULL as well.
    const char* selectCollect;
    // The inner key, that is, the column of group that collect leaves out.
    const char* detailKey;
    const char* changeShown;   // HideDetail false
    // With details hidden a new group starts at a change of the outer key only, so the inner key
    // drops out of the test.
    const char* changeHidden;  // HideDetail true
};

// Whether a key is an ID or a Code column follows from its type, separately for each side. For
// SYS:SQ by P the district is a level code and goes to StatCode in place seven, while the part is
// an id and goes to ItemID in place two, so the group is "StatCode, ItemID". S by D has ids on
// both sides and gives "StatID, ItemID".
const LayoutCase kLayouts[] = {
    // items within account
    {"C", "C", "AcctID, ItemID", "AcctID, ItemID, NULL, NULL, NULL, NULL, NULL, NULL,", "AcctID",
     "AcctID, NULL, NULL, NULL, NULL, NULL, NULL, NULL,", "ItemID", "(@AcctID <> @CAcctID) OR (@ItemID <> @CItemID)",
     "@AcctID <> @CAcctID"},
    {"W", "W", "AcctID, ItemCode", "AcctID, NULL, ItemCode, NULL, NULL, NULL, NULL, NULL,", "AcctID",
     "AcctID, NULL, NULL, NULL, NULL, NULL, NULL, NULL,", "ItemCode", "(@AcctID <> @CAcctID) OR (@ItemCode <> @CItemCode)",
     "@AcctID <> @CAcctID"},
    // accounts within item
    {"C", "A", "AcctID, ItemID", "AcctID, ItemID, NULL, NULL, NULL, NULL, NULL, NULL,", "ItemID",
     "NULL, ItemID, NULL, NULL, NULL, NULL, NULL, NULL,", "AcctID", "(@AcctID <> @CAcctID) OR (@ItemID <> @CItemID)",
     "@ItemID <> @CItemID"},
    {"LEVEL:3", "A", "AcctID, ItemCode", "AcctID, NULL, ItemCode, NULL, NULL, NULL, NULL, NULL,", "ItemCode",
     "NULL, NULL, ItemCode, NULL, NULL, NULL, NULL, NULL,", "AcctID", "(@AcctID <> @CAcctID) OR (@ItemCode <> @CItemCode)",
     "@ItemCode <> @CItemCode"},
    // two dimensions, the four key kinds
    {"SYS:SQ", "P", "StatCode, ItemID", "NULL, ItemID, NULL, NULL, NULL, NULL, StatCode, NULL, ", "StatCode",
     "NULL, NULL, NULL, NULL, NULL, NULL, StatCode, NULL,", "ItemID", "(@StatCode <> @CStatCode) OR (@ItemID <> @CItemID)",
     "@StatCode <> @CStatCode"},
    {"S", "D", "StatID, ItemID", "NULL, ItemID, NULL, NULL, NULL, StatID, NULL, NULL, ", "StatID",
     "NULL, NULL, NULL, NULL, NULL, StatID, NULL, NULL,", "ItemID", "(@StatID <> @CStatID) OR (@ItemID <> @CItemID)",
     "@StatID <> @CStatID"},
    {"DEF:2", "PJ", "StatID, ItemCode", "NULL, NULL, ItemCode, NULL, NULL, StatID, NULL, NULL, ", "StatID",
     "NULL, NULL, NULL, NULL, NULL, StatID, NULL, NULL,", "ItemCode", "(@StatID <> @CStatID) OR (@ItemCode <> @CItemCode)",
     "@StatID <> @CStatID"},
    {"SYS:CQ", "SO", "StatCode, ItemCode", "NULL, NULL, ItemCode, NULL, NULL, NULL, StatCode, NULL, ", "StatCode",
     "NULL, NULL, NULL, NULL, NULL, NULL, StatCode, NULL,", "ItemCode",
     "(@StatCode <> @CStatCode) OR (@ItemCode <> @CItemCode)", "@StatCode <> @CStatCode"},
};

} // namespace

TEST(GLItemFragmentTexts, GroupingColumnsOfTheThreeLayoutsWithAndWithoutHiddenDetails)
{
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(std::string(c.item) + "/" + c.detail);
        Conditions w;
        w.Types(QString::fromLatin1(c.item), QString::fromLatin1(c.detail));
        // The first five fragments are compared with the same texts in both rounds, which shows
        // that HideDetail affects nothing but the group change test.
        for (const bool hide : {false, true}) {
            w.Set({{"HideDetail", hide ? QStringLiteral("1") : QStringLiteral("0")}});
            const GLItemFragments g = Builder(w);
            EXPECT_EQ(Text(g.GetGroupItem()), c.group);
            EXPECT_EQ(Text(g.GetSelectGroupItem()), c.selectGroup);
            EXPECT_EQ(Text(g.GetCollectItem()), c.collect);
            EXPECT_EQ(Text(g.GetSelectCollectItem()), c.selectCollect);
            EXPECT_EQ(Text(g.GetDetailKeyField()), c.detailKey);
            EXPECT_EQ(Text(g.GetGroupChangeTest()), hide ? c.changeHidden : c.changeShown) << "HideDetail " << hide;
        }
    }
}

namespace {

// The two statements belong together: the key statement writes a key into the source table, and
// the name statement finds the master row by that same key in the balance table.
struct StatementCase {
    const char* type;
    // Types whose key comes through a join can end with a DELETE. For SYS:SQ the LEFT OUTER JOINs
    // leave LevelCode NULL for a supplier without a district, and the DELETE then drops these
    // rows; SYS:PM has no such step. For W the key is built as FTCode, '#_#', WHCode, so F1 and W2
    // give F1#_#W2, with ISNULL keeping a missing FTCode from making the whole key NULL.
    const char* keySql;    // GetItemKeySQL on the Item columns
    // Several of these replace the key they match on: W overwrites the combined ItemCode with
    // WHCode, and SO, PO and PJ put another code there after copying the key to ItemLevelCode.
    // Such a statement works once per row, because afterwards ItemCode no longer holds the key.
    // Trailing blanks are part of the text.
    const char* nameSql;   // GetItemNameSQL on the Item columns
};

// ItemLevels empty (the full level code); check items 3 and 12.
const StatementCase kStatements[] = {
    {"D", "UPDATE {S} SET ItemID = DeptID",
     "UPDATE {B} SET ItemCode = DeptCode, ItemName = DeptName FROM T0100020 WHERE {B}.ItemID = T0100020.DeptID "},
    {"W", "UPDATE {S} SET ItemCode = ISNULL(FTCode,'') + '#_#' + WHCode",
     "UPDATE {B} SET ItemID = T0100030.WHID, FTCode = T0100030.FTCode, ItemCode = T0100030.WHCode, ItemName = "
     "T0100030.WHName FROM T0100030 WHERE {B}.ItemCode = ISNULL(T0100030.FTCode,'') + '#_#' + T0100030.WHCode"},
    {"S", "UPDATE {S} SET ItemID = SupplierID",
     "UPDATE {B} SET ItemCode = SuppCode, ItemName = SuppName FROM T0103010 WHERE {B}.ItemID = T0103010.SupplierID "},
    {"C", "UPDATE {S} SET ItemID = CustomerID",
     "UPDATE {B} SET ItemCode = CustCode, ItemName = CustName FROM T0108010 WHERE {B}.ItemID = T0108010.CustomerID "},
    {"P", "UPDATE {S} SET ItemID = PartID",
     "UPDATE {B} SET ItemCode = PartCode, ItemName = PartDesc FROM T0101010 WHERE {B}.ItemID = T0101010.PartID "},
    {"E", "UPDATE {S} SET ItemID = EmpID",
     "UPDATE {B} SET ItemCode = EmpCode, ItemName = EmpName FROM T0100025 WHERE {B}.ItemID = T0100025.EmpID "},
    {"OG", "UPDATE {S} SET ItemCode = OGCode",
     "UPDATE {B} SET ItemCode = OGCode, ItemName = OGName FROM T0108101 WHERE {B}.ItemCode = T0108101.OGCode "},
    {"SO", "UPDATE {S} SET ItemCode = SOCode",
     "UPDATE {B} SET ItemLevelCode = T0108104.SOCode, ItemID = T0100020.DeptID, ItemCode = T0100020.DeptCode, ItemName = "
     "SOName FROM T0108104 LEFT OUTER JOIN T0100020 ON T0108104.SODeptID = T0100020.DeptID WHERE {B}.ItemCode = "
     "T0108104.SOCode "},
    {"PO", "UPDATE {S} SET ItemCode = POCode",
     "UPDATE {B} SET ItemLevelCode = T0103020.POCode, ItemID = T0100020.DeptID, ItemCode = T0100020.DeptCode, ItemName = "
     "POName FROM T0103020 LEFT OUTER JOIN T0100020 ON T0103020.PODeptID = T0100020.DeptID WHERE {B}.ItemCode = "
     "T0103020.POCode "},
    {"PJ", "UPDATE {S} SET ItemCode = Project",
     "UPDATE {B} SET ItemLevelCode = CAST(T0100048.Project AS nvarchar(30)), ItemCode = ProjCode, ItemName = ProjTitle "
     "FROM T0100048 WHERE {B}.ItemCode = CAST(T0100048.Project AS nvarchar(30)) "},
    {"SYS:SG", "UPDATE {S} SET ItemID = SuppGroupID FROM T0103010 WHERE {S}.SupplierID = T0103010.SupplierID ",
     "UPDATE {B} SET ItemCode = CAST(SuppGroupID as varchar), ItemName = SuppGroupName FROM T0103011 WHERE {B}.ItemID = "
     "T0103011.SuppGroupID "},
    {"SYS:SQ",
     "UPDATE {S} SET ItemCode = LevelCode FROM T0103010 LEFT OUTER JOIN T0100095 ON T0103010.AddressID = "
     "T0100095.AddressID LEFT OUTER JOIN T0110100 ON T0100095.DistrictID = T0110100.ID WHERE {S}.SupplierID = "
     "T0103010.SupplierID \nDELETE {S} WHERE ItemCode IS NULL",
     "UPDATE {B} SET ItemLevelCode = LevelCode, ItemCode = LevelCode, ItemName = T0110100.FullName FROM T0110100 WHERE "
     "{B}.ItemCode = T0110100.LevelCode AND T0110100.GroupID = 10 "},
    {"SYS:CG", "UPDATE {S} SET ItemID = CustGroupID FROM T0108010 WHERE {S}.CustomerID = T0108010.CustomerID ",
     "UPDATE {B} SET ItemCode = CAST(CustGroupID as varchar), ItemName = CustGroupName FROM T0108011 WHERE {B}.ItemID = "
     "T0108011.CustGroupID "},
    {"SYS:CQ",
     "UPDATE {S} SET ItemCode = LevelCode FROM T0108010 LEFT OUTER JOIN T0100095 ON T0108010.AddressID = "
     "T0100095.AddressID LEFT OUTER JOIN T0110100 ON T0100095.DistrictID = T0110100.ID WHERE {S}.CustomerID = "
     "T0108010.CustomerID \nDELETE {S} WHERE ItemCode IS NULL",
     "UPDATE {B} SET ItemLevelCode = LevelCode, ItemCode = LevelCode, ItemName = T0110100.FullName FROM T0110100 WHERE "
     "{B}.ItemCode = T0110100.LevelCode AND T0110100.GroupID = 10 "},
    {"SYS:DC", "UPDATE {S} SET ItemCode = DCCode FROM T0108010 WHERE {S}.CustomerID = T0108010.CustomerID ",
     "UPDATE {B} SET ItemCode = DCCode, ItemName = DCName FROM T0108102 WHERE {B}.ItemCode = T0108102.DCCode "},
    {"SYS:SA", "UPDATE {S} SET ItemCode = SACode FROM T0108010 WHERE {S}.CustomerID = T0108010.CustomerID ",
     "UPDATE {B} SET ItemID = SAID, ItemCode = SACode, ItemName = SAName FROM T0108103 WHERE {B}.ItemCode = "
     "T0108103.SACode "},
    {"SYS:CI", "UPDATE {S} SET ItemCode = Industry FROM T0108010 WHERE {S}.CustomerID = T0108010.CustomerID ",
     "UPDATE {B} SET ItemCode = InduCode, ItemName = InduDesc FROM T0100007 WHERE {B}.ItemCode = T0100007.InduCode "},
    {"SYS:PG", "UPDATE {S} SET ItemID = MCa FROM T0101010 WHERE {S}.PartID = T0101010.PartID ",
     "UPDATE {B} SET ItemCode = CAST(MCa as varchar), ItemName = MCaDesc FROM T0101000 WHERE {B}.ItemID = T0101000.MCa "},
    {"SYS:PM",
     "UPDATE {S} SET ItemCode = LevelCode FROM T0101010 LEFT OUTER JOIN T0101001 ON T0101010.MCID = T0101001.MCID "
     "WHERE {S}.PartID = T0101010.PartID ",
     "UPDATE {B} SET ItemLevelCode = T0101001.LevelCode, ItemCode = MCCode, ItemName = T0101001.FullName FROM T0101001 "
     "WHERE {B}.ItemCode = T0101001.LevelCode AND T0101001.GroupID = 10 "},
    {"SYS:PC",
     "UPDATE {S} SET ItemCode = LevelCode FROM T0101010 LEFT OUTER JOIN T0101001 ON T0101010.MCSID = T0101001.MCID "
     "WHERE {S}.PartID = T0101010.PartID \nDELETE {S} WHERE ItemCode IS NULL",
     "UPDATE {B} SET ItemLevelCode = T0101001.LevelCode, ItemCode = MCCode, ItemName = T0101001.FullName FROM T0101001 "
     "WHERE {B}.ItemCode = T0101001.LevelCode AND T0101001.GroupID = 20 "},
    {"DEF:3",
     "{DEFREFS3}\n"
     "DELETE {S} WHERE ItemID IS NULL",
     "UPDATE {B} SET ItemCode = DacvCode, ItemName = DacvName FROM T0102055 WHERE {B}.ItemID = T0102055.DacvID "},
    {"LEVEL:12",
     "{DEFREFS12}\n"
     "UPDATE {S} SET ItemCode = DacvLevelCode FROM T0102055 LEFT OUTER JOIN T0102053 ON T0102055.DacvLevel = "
     "T0102053.DacvLevel AND T0102055.ACheckID = T0102053.ACheckID WHERE T0102055.ACheckID = 12 AND {S}.ItemID = "
     "T0102055.DacvID\n"
     "DELETE {S} WHERE ItemID IS NULL",
     "UPDATE {B} SET ItemID = T0102053.DacvLevel, ItemLevelCode = T0102053.DacvLevelCode, ItemCode = DacvClassCode, "
     "ItemName = DacvFullName FROM T0102053 WHERE {B}.ItemCode = T0102053.DacvLevelCode AND T0102053.ACheckID = 12"},
};

// The Stat form of an Item statement: the key columns of the Stat set.
QString ToStat(QString s)
{
    // Full column names are replaced rather than the bare word Item, which also occurs in both
    // table names. It is applied after Expand, so that the ItemID of the inserted DefRef
    // statements is renamed too.
    s.replace(QLatin1String("ItemLevelCode"), QLatin1String("StatLevelCode"));
    s.replace(QLatin1String("ItemID"), QLatin1String("StatID"));
    s.replace(QLatin1String("ItemCode"), QLatin1String("StatCode"));
    s.replace(QLatin1String("ItemName"), QLatin1String("StatName"));
    return s;
}

} // namespace

TEST(GLItemFragmentTexts, KeyAndNameStatementsOfEveryTypeForTheItemAndTheStatColumns)
{
    for (const StatementCase& c : kStatements) {
        const QString type = QString::fromLatin1(c.type);
        SCOPED_TRACE(c.type);
        // One dimension: the statements work on I with the Item fields.
        Conditions one;
        // Equal types leave no second key, so both Stat statements have to come back empty.
        one.Types(type, type);
        EXPECT_EQ(Text(Builder(one).GetItemKeySQL()), Text(Expand(c.keySql)));
        EXPECT_EQ(Text(Builder(one).GetItemNameSQL()), Text(Expand(c.nameSql)));
        EXPECT_EQ(Text(Builder(one).GetStatKeySQL()), "");
        EXPECT_EQ(Text(Builder(one).GetStatNameSQL()), "");

        // Two dimensions with the type as the detail: the Item statements
        // read the Detail fields (here the check-item id, the levels).
        Conditions asDetail;
        // The item type must differ from the detail type to get two dimensions, hence D in place
        // of E when E itself is tested. The decoys would show at once: x as a check item id throws
        // FormatError, and a level depth of 4 would put dbo.GetLevelCode into the statement.
        asDetail.Types(type == u"E" ? QStringLiteral("D") : QStringLiteral("E"), type).Set({{"ItemAcctType", QStringLiteral("x")}, {"ItemLevels", QStringLiteral("4")}});
        EXPECT_EQ(Text(Builder(asDetail).GetItemKeySQL()), Text(Expand(c.keySql)));
        EXPECT_EQ(Text(Builder(asDetail).GetItemNameSQL()), Text(Expand(c.nameSql)));

        // Two dimensions with the type as the item: the Stat statements.
        Conditions asItem;
        // The mirror case, with C in place of S when S is tested. The decoys now sit in the Detail
        // fields, which the Stat statements must not read.
        asItem.Types(type, type == u"S" ? QStringLiteral("C") : QStringLiteral("S"))
            .Set({{"DetailAcctType", QStringLiteral("x")}, {"DetailLevels", QStringLiteral("4")}});
        // Renaming the columns is not enough for this type: the Stat form sets StatLevelCode
        // before StatID, whereas the Item form sets ItemID first. The text is therefore written
        // out.
        const QString statName = type == u"LEVEL:12"
                                     ? Expand("UPDATE {B} SET StatLevelCode = T0102053.DacvLevelCode, StatID = T0102053.DacvLevel, "
                                              "StatCode = DacvClassCode, StatName = DacvFullName FROM T0102053 WHERE "
                                              "{B}.StatCode = T0102053.DacvLevelCode AND T0102053.ACheckID = 12")
                                     : ToStat(Expand(c.nameSql));
        EXPECT_EQ(Text(Builder(asItem).GetStatKeySQL()), Text(ToStat(Expand(c.keySql))));
        EXPECT_EQ(Text(Builder(asItem).GetStatNameSQL()), Text(statName));
        // Checked without the help of ToStat: an Item column left in a Stat statement would
        // overwrite the detail's key in the same source row.
        EXPECT_FALSE(Builder(asItem).GetStatKeySQL().contains(QLatin1String("ItemID")));
        EXPECT_FALSE(Builder(asItem).GetStatKeySQL().contains(QLatin1String("ItemCode")));
    }
}

// Repeats a few Stat texts as plain literals, without Expand and ToStat, so that an error in those
// helpers cannot hide a wrong text in the builder.
TEST(GLItemFragmentTexts, TheSpelledOutStatFormsAndTheTwoDimensionEdgeCase)
{
    Conditions w;
    w.Types(QStringLiteral("D"), QStringLiteral("C"));
    EXPECT_EQ(Text(Builder(w).GetStatKeySQL()), "UPDATE #TAcctItemSource SET StatID = DeptID");
    EXPECT_EQ(Text(Builder(w).GetStatNameSQL()),
              "UPDATE #TGLItemPeriodBalance SET StatCode = DeptCode, StatName = DeptName FROM T0100020 WHERE "
              "#TGLItemPeriodBalance.StatID = T0100020.DeptID ");
    w.Types(QStringLiteral("W"), QStringLiteral("C"));
    EXPECT_EQ(Text(Builder(w).GetStatKeySQL()), "UPDATE #TAcctItemSource SET StatCode = ISNULL(FTCode,'') + '#_#' + WHCode");

    // "SYS:SQ" by "P": the part keys from the Detail side, the district
    // from the item side into StatCode.
    Conditions sq;
    sq.Types(QStringLiteral("SYS:SQ"), QStringLiteral("P"));
    EXPECT_EQ(Text(Builder(sq).GetGroupItem()), "StatCode, ItemID");
    // Both key statements fill the same source rows, one the ItemID and one the StatCode, which
    // are the two columns named by GetGroupItem.
    EXPECT_EQ(Text(Builder(sq).GetItemKeySQL()), "UPDATE #TAcctItemSource SET ItemID = PartID");
    EXPECT_EQ(Text(Builder(sq).GetStatKeySQL()),
              "UPDATE #TAcctItemSource SET StatCode = LevelCode FROM T0103010 LEFT OUTER JOIN T0100095 ON T0103010.AddressID = "
              "T0100095.AddressID LEFT OUTER JOIN T0110100 ON T0100095.DistrictID = T0110100.ID WHERE "
              "#TAcctItemSource.SupplierID = T0103010.SupplierID \r\nDELETE #TAcctItemSource WHERE StatCode IS NULL");

    // "C" by "A": no Stat statements.
    Conditions ca;
    // Accounts within item needs one item key beside AcctID, and the Item columns hold it, so
    // nothing is left for the Stat side.
    ca.Types(QStringLiteral("C"), QStringLiteral("A"));
    EXPECT_EQ(Text(Builder(ca).GetStatKeySQL()), "");
    EXPECT_EQ(Text(Builder(ca).GetStatNameSQL()), "");
}

TEST(GLItemFragmentTexts, LevelDepthsEnterTheLevelFunctionAsDepthOrDepthPlusOne)
{
    struct Case {
        const char* type;
        const char* levels;
        // Only a part of the statement, compared with contains. The blanks at both ends and the
        // table name after FROM tie it to the statement that sets the level code.
        const char* expected;   // the SET part of the level statement
    };
    // Depth 2 becomes 3 in the call for SYS:PM and LEVEL, and depth 1 becomes 2 for SYS:PC, while
    // SYS:SQ and SYS:CQ pass the depth unchanged. An empty depth and 0 both mean the full level
    // code, with no function call at all.
    const Case cases[] = {
        {"SYS:PM", "2", " SET ItemCode = dbo.GetLevelCode(LevelCode,3) FROM T0101010 "},
        {"SYS:PC", "1", " SET ItemCode = dbo.GetLevelCode(LevelCode,2) FROM T0101010 "},
        {"SYS:SQ", "2", " SET ItemCode = dbo.GetLevelCode(LevelCode,2) FROM T0103010 "},
        {"SYS:CQ", "3", " SET ItemCode = dbo.GetLevelCode(LevelCode,3) FROM T0108010 "},
        {"SYS:SQ", "", " SET ItemCode = LevelCode FROM T0103010 "},
        {"SYS:PM", "0", " SET ItemCode = LevelCode FROM T0101010 "},
        {"LEVEL:12", "2", " SET ItemCode = dbo.GetLevelCode(DacvLevelCode,3) FROM T0102055 LEFT OUTER JOIN T0102053 ON "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.levels);
        Conditions w;
        w.Types(QString::fromLatin1(c.type), QString::fromLatin1(c.type)).Set({{"ItemLevels", QString::fromLatin1(c.levels)}});
        EXPECT_TRUE(Builder(w).GetItemKeySQL().contains(QString::fromLatin1(c.expected))) << Text(Builder(w).GetItemKeySQL());
        // The Detail side reads DetailLevels.
        Conditions d;
        // The type is now the detail of a two-dimension record, so the same Item statement must
        // take its depth from the other field.
        d.Types(QStringLiteral("E"), QString::fromLatin1(c.type)).Set({{"DetailLevels", QString::fromLatin1(c.levels)}});
        EXPECT_TRUE(Builder(d).GetItemKeySQL().contains(QString::fromLatin1(c.expected))) << Text(Builder(d).GetItemKeySQL());
    }
    Conditions l;
    l.Types(QStringLiteral("LEVEL:12"), QStringLiteral("LEVEL:12")).Set({{"ItemLevels", QStringLiteral("2")}});
    // Fixes the order at the end of the batch: the level code is looked up through ItemID, which
    // the DefRef statements have filled before, and the rows without an ItemID are deleted last.
    EXPECT_TRUE(Builder(l).GetItemKeySQL().endsWith(
        QStringLiteral("UPDATE #TAcctItemSource SET ItemCode = dbo.GetLevelCode(DacvLevelCode,3) FROM T0102055 LEFT OUTER JOIN "
                       "T0102053 ON T0102055.DacvLevel = T0102053.DacvLevel AND T0102055.ACheckID = T0102053.ACheckID WHERE "
                       "T0102055.ACheckID = 12 AND #TAcctItemSource.ItemID = T0102055.DacvID\r\nDELETE #TAcctItemSource WHERE "
                       "ItemID IS NULL")));
}

TEST(GLItemFragmentTexts, ACheckItemIdThatIsNoWholeNumberStopsTheBuilderWithAMessage)
{
    // The check item id enters the SQL as a bare number, so it has to be a whole number in full:
    // an empty id, a number followed by other text and a fraction are all refused, not cut down to
    // 3.
    for (const char* bad : {"", "3 OR 1=1", "3;DROP TABLE T0102010", "x", "3.5"}) {
        SCOPED_TRACE(bad);
        Conditions w;
        w.Types(QStringLiteral("DEF:3"), QStringLiteral("A")).Set({{"ItemAcctType", QString::fromLatin1(bad)}});
        // Making the builder must not throw, since this line stands outside the try. The id is
        // examined when a fragment that needs it is asked for.
        const GLItemFragments g = Builder(w);
        // The three pointers must have the same member function type for the braced list to
        // compile, so a method with another signature needs a call of its own.
        for (const auto& call : {&GLItemFragments::GetBalanceWhere, &GLItemFragments::GetDocWhere,
                                 &GLItemFragments::GetItemKeySQL}) {
            try {
                (g.*call)();
                ADD_FAILURE() << "no error";
            } catch (const platform::FormatError& e) {
                // The expected words mean "is not an integer". The compiler has to read this
                // source as UTF-8 for the literal to match.
                EXPECT_TRUE(e.Message().contains(QStringLiteral("不是整数"))) << Text(e.Message());
            }
        }
        // The same for the name statements of a class and the Stat side.
        Conditions l;
        // With LEVEL:3 as the item of two dimensions its id is read from ItemAcctType for the Stat
        // statements.
        l.Types(QStringLiteral("LEVEL:3"), QStringLiteral("C")).Set({{"ItemAcctType", QString::fromLatin1(bad)}});
        EXPECT_THROW(Builder(l).GetStatNameSQL(), platform::FormatError);
        EXPECT_THROW(Builder(l).GetStatKeySQL(), platform::FormatError);
        Conditions d;
        // Here the class is the detail, so the bad id in DetailAcctType reaches the Item name
        // statement and, through the detail filter, the balance condition.
        d.Types(QStringLiteral("C"), QStringLiteral("LEVEL:3")).Set({{"DetailAcctType", QString::fromLatin1(bad)}});
        EXPECT_THROW(Builder(d).GetItemNameSQL(), platform::FormatError);
        EXPECT_THROW(Builder(d).GetBalanceWhere(), platform::FormatError);
    }
    // Blanks around a number are no fault; the number enters as written by the builder.
    Conditions ok;
    // The id is parsed and written out again, so " 03 " appears as 3 in the text, without its
    // blanks and its leading zero.
    ok.Types(QStringLiteral("DEF:3"), QStringLiteral("A")).Set({{"ItemAcctType", QStringLiteral(" 03 ")}});
    EXPECT_EQ(Text(Builder(ok).GetItemFilter(QStringLiteral("Item"))),
              Text(DefRefs(QStringLiteral("IN (SELECT DacvID FROM T0102055 WHERE ACheckID = 3)"))));
}

TEST(GLItemFragmentTexts, AnUnknownTypeOrAnEmptyDetailTypeIsRefused)
{
    Conditions w;
    // An unknown type has no column, key or name table to fall back on, and each of the three
    // methods must refuse it by itself, whichever is called first.
    w.Types(QStringLiteral("XX"), QStringLiteral("A"));
    EXPECT_THROW(Builder(w).GetBalanceWhere(), platform::FormatError);
    EXPECT_THROW(Builder(w).GetItemKeySQL(), platform::FormatError);
    EXPECT_THROW(Builder(w).GetItemNameSQL(), platform::FormatError);
    // An empty detail type is not read as one dimension: without it the layout cannot be chosen,
    // so the grouping columns fail as well as the condition.
    w.Types(QStringLiteral("C"), QString());
    EXPECT_THROW(Builder(w).GetGroupItem(), platform::FormatError);
    EXPECT_THROW(Builder(w).GetBalanceWhere(), platform::FormatError);
    // The types are valid here, so the error comes from the prefix. Filters are read from the Item
    // or the Detail fields; Stat names output columns and has no value fields to filter by.
    w.Types(QStringLiteral("C"), QStringLiteral("C"));
    EXPECT_THROW(Builder(w).GetItemFilter(QStringLiteral("Stat")), platform::FormatError);
}
