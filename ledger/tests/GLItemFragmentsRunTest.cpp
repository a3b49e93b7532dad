// The fragment builders' texts at work, on SQLite and PostgreSQL: each set
// of conditions fills a small book batch (source rows from the check-item
// balances T0211008 of period 3 and the posted voucher lines of period 4,
// item keys, balance rows grouped by the layout, names, the outer
// grouping), sent through the session's ExecuteBatch; the balance rows
// and the outer grouping equal a reference query over the same data,
// written by hand with joins.

#include "ledger/GLItemFragments.h"
#include "ledger/tests/GLItemConditions.h"
#include "platform/core/Decimal.h"
#include "testing/AdminSetTest.h"
#include "testing/ProviderReads.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tallytest;
using glitemtest::Conditions;

namespace {

// String literal macros, so that they join the SQL texts around them at compile time. The 19 names
// stand in one order in the INSERT list and in the SELECT list of the balance statement; SQL pairs
// the two by position, so a column added or moved here must also move in LINE_ITEMS and in the
// voucher SELECT of BookBatchText, which writes its list out by hand.
#define ITEMS                                                                                                          \
    "Project, SupplierID, CustomerID, DeptID, EmpID, PartID, POCode, OGCode, SOCode, FTCode, WHCode, DefRef1, DefRef2, " \
    "DefRef3, DefRef4, DefRef5, DefRef6, DefRef7, DefRef8"
// The same 19 columns in the same order as ITEMS, qualified for the voucher lines. kSource puts
// both lists into one UNION ALL, which matches columns by position and takes the names from the
// first branch; two names swapped here would put one dimension's values under another without an
// SQL error.
#define LINE_ITEMS                                                                                                     \
    "L.Project, L.SupplierID, L.CustomerID, L.DeptID, L.EmpID, L.PartID, L.POCode, L.OGCode, L.SOCode, L.FTCode, "      \
    "L.WHCode, L.DefRef1, L.DefRef2, L.DefRef3, L.DefRef4, L.DefRef5, L.DefRef6, L.DefRef7, L.DefRef8"

// The master data, the balances of period 3 and the vouchers of period 4
// (901 posted, 902 not: its line must never count).
const char* const kSeed[] = {
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, Frozen) VALUES (1122, '1122', '应收账款', 0), "
    "(2202, '2202', '应付账款', 0), (1231, '1231', '封存的往来', 1)",
    "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppGroupID, AddressID) VALUES (7, 'S07', '甲供应商', 1, 100), "
    "(8, 'S08', '乙''供应商', 2, 101), (9, 'S09', '丙供应商', NULL, NULL)",
    "INSERT INTO T0103011 (SuppGroupID, SuppGroupName) VALUES (1, '一组'), (2, '二组')",
    "INSERT INTO T0100095 (AddressID, DistrictID) VALUES (100, '{D11}'), (101, '{D12}'), (102, '{D2}')",
    "INSERT INTO T0110100 (ID, GroupID, Code, Name, FullName, LevelCode, Levels) VALUES "
    "('{D1}', 10, '01', '华东', '华东', '01.', 1), ('{D11}', 10, '0101', '上海', '华东上海', '01.01.', 2), "
    "('{D12}', 10, '0102', '杭州', '华东杭州', '01.02.', 2), ('{D2}', 10, '02', '华北', '华北', '02.', 1)",
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustGroupID, DCCode, SACode, Industry, AddressID) VALUES "
    "(20, 'C20', '甲客户', 5, 'DC1', 'SA1', 'IN1', 102), (21, 'C21', '乙客户', NULL, 'DC2', NULL, NULL, 100)",
    "INSERT INTO T0108011 (CustGroupID, CustGroupName) VALUES (5, '重点客户')",
    "INSERT INTO T0108102 (DCCode, DCName) VALUES ('DC1', '直销'), ('DC2', '分销')",
    "INSERT INTO T0108103 (SAID, SACode, SAName) VALUES (3, 'SA1', '华东区')",
    "INSERT INTO T0100007 (InduCode, InduDesc) VALUES ('IN1', '制造业')",
    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCa, MCID, MCSID) VALUES (31, 'P31', '螺丝', 6, 42, 51), "
    "(32, 'P32', '螺母', 6, NULL, NULL)",
    "INSERT INTO T0101000 (MCa, MCaDesc) VALUES (6, '五金')",
    "INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, FullName, LevelCode, Levels) VALUES "
    "(40, 10, 'M1', '五金类', '五金类', '01.', 1), (41, 10, 'M11', '紧固件', '五金类紧固件', '01.01.', 2), "
    "(42, 10, 'M111', '螺纹件', '五金类紧固件螺纹件', '01.01.02.', 3), (50, 20, 'N1', '次一', '次一', '01.', 1), "
    "(51, 20, 'N11', '次一一', '次一次一一', '01.01.', 2)",
    "INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (11, 'D11', '财务部'), (12, 'D12', '销售部')",
    "INSERT INTO T0100025 (EmpID, EmpCode, EmpName, DeptID) VALUES (4, 'E04', '张三', 11)",
    "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, 'F1', 'W1', '一号库'), (2, '', 'W2', '二号库')",
    "INSERT INTO T0108104 (SOCode, SOName, SODeptID) VALUES ('SO1', '上海办', 12)",
    "INSERT INTO T0103020 (POCode, POName, PODeptID) VALUES ('PO1', '采购一部', 11)",
    "INSERT INTO T0108101 (OGCode, OGName) VALUES ('OG1', '华东销售组织')",
    "INSERT INTO T0100048 (Project, ProjCode, ProjTitle) VALUES (501, 'PJ01', '新厂房'), (502, 'PJ''02', '旧''厂房')",
    "INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvFullName, DacvLevels, DacvLevelCode) VALUES "
    "(61, 3, 'K1', '一类', 1, '01.'), (62, 3, 'K11', '一类一', 2, '01.01.'), (64, 3, 'K111', '一类一一', 3, '01.01.01.'), "
    "(63, 3, 'K2', '二类', 1, '02.')",
    "INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel) VALUES (71, 3, 'V71', '值一', 64), "
    "(72, 3, 'V72', '值二', 63), (73, 4, 'V73', '别项', NULL)",
    "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, SupplierID, CustomerID, DeptID, EmpID, PartID, Project, "
    "POCode, OGCode, SOCode, FTCode, WHCode, DefRef1, DefRef2, Balance, BalanceFC) VALUES "
    "(3, 2202, 0, 'RMB', 7, NULL, 11, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, -300, -300), "
    "(3, 2202, 0, 'RMB', 8, NULL, NULL, NULL, NULL, '501', NULL, NULL, NULL, NULL, NULL, NULL, NULL, -200, -200), "
    "(3, 2202, 0, 'USD', 7, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, -70, -10), "
    "(3, 1231, 0, 'RMB', 9, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 40, 40), "
    "(3, 1122, 0, 'RMB', NULL, 20, 12, NULL, 31, NULL, NULL, 'OG1', 'SO1', NULL, NULL, NULL, 71, 500, 500), "
    "(3, 1122, 0, 'RMB', NULL, 21, NULL, NULL, 32, NULL, NULL, NULL, NULL, NULL, 'W2', 72, NULL, 120, 120), "
    "(3, 1122, 0, 'RMB', NULL, 20, NULL, 4, 31, '502', 'PO1', NULL, NULL, 'F1', 'W1', 73, NULL, 30, 30), "
    "(3, 1122, 0, 'RMB', NULL, NULL, 12, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 15, 15), "
    "(3, 2202, 0, 'RMB', 8, NULL, NULL, NULL, 31, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, -25, -25), "
    "(3, 2202, 0, 'RMB', 7, NULL, NULL, NULL, 32, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, -10.5, -10.5)",
    "INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocStatus, DueTag) VALUES (901, 1, '1', 4, 'CL', 1), "
    "(902, 1, '2', 4, 'CG', 0)",
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItDebit, ItCredit, SupplierID, CustomerID, DeptID, PartID, "
    "SOCode, DefRef2) VALUES (901, 1, 2202, 'RMB', NULL, 50, 7, NULL, 12, NULL, NULL, NULL), "
    "(901, 2, 1122, 'RMB', 50.25, NULL, NULL, 20, NULL, 31, 'SO1', 71), "
    "(901, 3, 2202, 'RMB', NULL, 5, 7, NULL, NULL, 31, NULL, NULL), "
    "(902, 1, 2202, 'RMB', NULL, 999, 7, NULL, 12, 31, 'SO1', 71)",
};

// The source rows of the reference: the same balances and posted lines.
const QString kSource = QStringLiteral(
    "(SELECT AcctID, CurrCode, " ITEMS ", Balance FROM T0211008 WHERE PeriodID = 3 AND DataType = 0 UNION ALL "
    "SELECT L.ItAcctID, L.ItCur, " LINE_ITEMS ", ISNULL(L.ItDebit, 0) - ISNULL(L.ItCredit, 0) FROM T0210120 L "
    "INNER JOIN T0210100 H ON H.DocEntry = L.DocEntry WHERE H.PeriodID = 4 AND H.DueTag = 1) R");

// This order is a contract. Each reference query selects its eleven expressions in it, the balance
// provider reads in it, and the first test splits this text at ", " to find the collect column's
// index. Counted from 0, the places used later are AcctID 2, ItemID 3, ItemCode 4, StatID 7,
// StatCode 8 and Balance 10; a new column shifts them.
#define BALANCE_COLUMNS                                                                                                \
    "ItemLevelCode, StatLevelCode, AcctID, ItemID, ItemCode, ItemName, FTCode, StatID, StatCode, StatName, Balance"

// The book's batch over the builders' fragments; the results stay in the
// session's #TGLItemBalance and #TGLItemCollect.
QString GroupedAndNamed(const GLItemFragments& g, const QString& list, const QString& groupBy, const QString& table,
                        bool carried = false);

// With ownKeys the source rows take the keys GetSourceKeys gives as they
// are written, and no key statement runs (for the types that have them).
// With joinedNames the group and collecting INSERTs take the names of the
// id-keyed dimensions from GetNamedSelect, whose name statements are left out.
QString BookBatchText(const GLItemFragments& g, bool ownKeys = false, bool joinedNames = false)
{
    // Both lists begin with their own comma, so they can follow the last item column directly.
    // When there are no keys they stay empty and the INSERT lists simply close as they are.
    QString keyColumns, keyValues;
    // An empty list stands for both "not asked for" and "this type has none"; in either case the
    // key statements below run instead, so the source rows get their keys one way or the other.
    const QList<QPair<QString, QString>> keys = ownKeys ? g.GetSourceKeys() : QList<QPair<QString, QString>>{};
    // Column and value are appended in the same pass, which keeps the nth added column of the
    // INSERT opposite the nth added expression of the SELECT.
    for (const auto& [column, value] : keys) {
        keyColumns += QStringLiteral(", ") + column;
        keyValues += QStringLiteral(", ") + value;
    }
    // The order of the statements matters: the source rows are written and keyed before they are
    // grouped, and the balance rows are named before they are collected, since each step reads
    // what the one before left in the temporary tables.
    QStringList b;
    b << QStringLiteral("CREATE TABLE #TAcctItemSource (AcctID int NULL, CurrCode nvarchar(8) NULL, Project nvarchar(30) NULL, "
                        "SupplierID int NULL, CustomerID int NULL, DeptID int NULL, EmpID int NULL, PartID int NULL, "
                        "POCode nvarchar(20) NULL, OGCode nvarchar(20) NULL, SOCode nvarchar(20) NULL, FTCode nvarchar(20) "
                        "NULL, WHCode nvarchar(20) NULL, DefRef1 int NULL, DefRef2 int NULL, DefRef3 int NULL, DefRef4 int "
                        "NULL, DefRef5 int NULL, DefRef6 int NULL, DefRef7 int NULL, DefRef8 int NULL, ItemID int NULL, "
                        "ItemCode nvarchar(256) NULL, StatID int NULL, StatCode nvarchar(256) NULL, Balance numeric(19,6) NULL)")
      << QStringLiteral("INSERT INTO #TAcctItemSource (AcctID, CurrCode, " ITEMS "%1, Balance) SELECT AcctID, CurrCode, " ITEMS
                        "%2, Balance FROM T0211008 WHERE PeriodID = 3 AND DataType = 0 AND ")
                 .arg(keyColumns, keyValues) +
             g.GetBalanceWhere()
      << QStringLiteral("INSERT INTO #TAcctItemSource (AcctID, CurrCode, " ITEMS "%1, Balance) SELECT ItAcctID, ItCur, "
                        "T0210120.Project, T0210120.SupplierID, T0210120.CustomerID, T0210120.DeptID, T0210120.EmpID, "
                        "T0210120.PartID, T0210120.POCode, T0210120.OGCode, T0210120.SOCode, T0210120.FTCode, "
                        "T0210120.WHCode, DefRef1, DefRef2, DefRef3, DefRef4, DefRef5, DefRef6, DefRef7, DefRef8%2, "
                        "ISNULL(ItDebit, 0) - ISNULL(ItCredit, 0) FROM T0210120 INNER JOIN T0210100 ON T0210100.DocEntry = "
                        "T0210120.DocEntry WHERE T0210100.PeriodID = 4 AND T0210100.DueTag = 1 AND ")
                 .arg(keyColumns, keyValues) +
             g.GetDocWhere();
    // The key statements are left out when the INSERTs have written the keys already. This is the
    // one place where the two forms differ after the source rows, so equal results show that both
    // ways give the same keys.
    if (keys.isEmpty()) {
        b << g.GetItemKeySQL();
        // An empty text means that the types need no statistics key; it is skipped so that no
        // blank statement enters the batch.
        if (const QString stat = g.GetStatKeySQL(); !stat.isEmpty())
            b << stat;
    }
    // The INSERT doesn't list ItemLevelCode and StatLevelCode, so they start as NULL and only the
    // name statements after it can set them. A reference that expects a level code, such as '01.'
    // for the districts, therefore depends on those statements. The select list has to end with
    // its own comma, because SUM(Balance) follows it directly.
    b << QStringLiteral("CREATE TABLE #TGLItemBalance (ItemLevelCode nvarchar(256) NULL, StatLevelCode nvarchar(256) NULL, "
                        "AcctID int NULL, ItemID int NULL, ItemCode nvarchar(256) NULL, ItemName nvarchar(256) NULL, "
                        "FTCode nvarchar(20) NULL, StatID int NULL, StatCode nvarchar(256) NULL, StatName nvarchar(256) NULL, "
                        "Balance numeric(19,6) NULL)")
      << QStringLiteral("INSERT INTO #TGLItemBalance (AcctID, ItemID, ItemCode, ItemName, FTCode, StatID, StatCode, StatName, "
                        "Balance) SELECT ") +
             (joinedNames ? GroupedAndNamed(g, g.GetSelectGroupItem(), g.GetGroupItem(), QStringLiteral("#TAcctItemSource"))
                          : g.GetSelectGroupItem() + QStringLiteral(" SUM(Balance) FROM #TAcctItemSource GROUP BY ") +
                                g.GetGroupItem());
    // Each side is decided separately: with joined names only the statement of a dimension whose
    // names came with the INSERT is dropped, and the other side keeps its own.
    if (!joinedNames || !g.ItemNamesJoined())
        b << g.GetItemNameSQL();
    // The statistics side can also have no statement at all, so the empty text is tested first, as
    // with its key.
    if (const QString stat = g.GetStatNameSQL(); !stat.isEmpty() && (!joinedNames || !g.StatNamesJoined()))
        b << stat;
    // Comes after the name statements because the carried form takes names from the rows of
    // #TGLItemBalance, whichever way these got them. The table has no level codes; its rows are
    // sums of the balance rows and not of the source rows, so an error in the first grouping shows
    // in both results.
    b << QStringLiteral("CREATE TABLE #TGLItemCollect (AcctID int NULL, ItemID int NULL, ItemCode nvarchar(256) NULL, "
                        "ItemName nvarchar(256) NULL, FTCode nvarchar(20) NULL, StatID int NULL, StatCode nvarchar(256) "
                        "NULL, StatName nvarchar(256) NULL, Balance numeric(19,6) NULL)")
      << QStringLiteral("INSERT INTO #TGLItemCollect (AcctID, ItemID, ItemCode, ItemName, FTCode, StatID, StatCode, StatName, "
                        "Balance) SELECT ") +
             (joinedNames ? GroupedAndNamed(g, g.GetSelectCollectItem(), g.GetCollectItem(), QStringLiteral("#TGLItemBalance"),
                                            true)
                          : g.GetSelectCollectItem() + QStringLiteral(" SUM(Balance) FROM #TGLItemBalance GROUP BY ") +
                                g.GetCollectItem());
    // Everything travels as one text, so that one ExecuteBatch call creates and fills all the
    // temporary tables in the session that later reads them.
    return b.join(QStringLiteral("\r\n"));
}

// The sums of `table` grouped by `groupBy` with the select list `list`
// named through GetNamedSelect, or with `carried` through GetCarriedNames
// (the rows of `table` named already).
QString GroupedAndNamed(const GLItemFragments& g, const QString& list, const QString& groupBy, const QString& table,
                        bool carried)
{
    // The two forms use the field joins differently. From GetNamedSelect it holds joins that
    // follow the derived table G and look names up for rows grouped already. From GetCarriedNames
    // it continues the inner select list, between the group columns and the sum; as the GROUP BY
    // doesn't name these expressions, they can't be bare columns there.
    const GLItemFragments::NamedSelect named = carried ? g.GetCarriedNames(list) : g.GetNamedSelect(list, QStringLiteral("G"));
    // Grouping happens inside and naming outside, so joined name columns need no place in the
    // GROUP BY. The inner sum is given the name Balance because the outer select reads it by that
    // name, and the outer list again has to bring its own trailing comma.
    return named.select + QStringLiteral(" Balance FROM (SELECT ") + groupBy + (carried ? named.joins : QString()) +
           QStringLiteral(", SUM(Balance) AS Balance FROM ") + table + QStringLiteral(" GROUP BY ") + groupBy +
           QStringLiteral(") G") + (carried ? QString() : named.joins);
}

// Brings a value to one text form, because the two sides arrive by different routes: the reference
// rows straight from the database, the results through a provider's packet. It makes NULL and
// empty text equal, so the plant code '' of warehouse W2 and a NULL there both read as an empty
// field.
QString Canon(const platform::Variant& v, bool amount)
{
    // Comes before the amount conversion, so that a NULL sum becomes an empty text and not a
    // number.
    if (v.IsEmpty() || v.IsNull())
        return {};
    // Six decimals is the scale of the numeric(19,6) Balance columns of the temporary tables; the
    // reference sums are computed without passing through such a column, so both are brought to
    // the same scale here.
    if (amount)
        return platform::Decimal::FromVariant(v).Round(6).ToString();
    // Trimming removes blanks around codes and names, so padding by a column type doesn't count as
    // a difference.
    return v.ToString().trimmed();
}

// Plain constant data. The initializer list only refers to its elements; they live as long as the
// kCases array they are written in, which is the whole run, so a RunCase built elsewhere and
// copied out of its scope would lose them.
struct RunCase {
    const char* name;
    // The pair decides which columns a case fills. With the detail equal to the item, or "A", the
    // item fills the Item columns beside AcctID and the Stat columns stay NULL. With another
    // detail the detail fills the Item columns, the item the Stat columns, and AcctID is NULL:
    // "SYS:SQ" with "P" gives parts in ItemID and districts in StatCode.
    const char* item;
    const char* detail;
    // Further conditions by field name, set on top of the two types; an empty list leaves only the
    // types to select rows.
    std::initializer_list<std::pair<const char*, QString>> fields;
    // The reference: the balance rows in BALANCE_COLUMNS order over R.
    const char* reference;
};

// Joins a source row to the value of check item t it holds in any of the eight slots; a NULL slot
// matches nothing. The test on ACheckID keeps out ids of other items, such as 73 of item 4. The
// argument must be a string literal, since it is joined to its neighbours. A row holding two
// values of one item would give two rows; the seed has none.
#define IW(t) "INNER JOIN T0102055 V ON V.ACheckID = " t " AND V.DacvID IN (R.DefRef1, R.DefRef2, R.DefRef3, R.DefRef4, " \
              "R.DefRef5, R.DefRef6, R.DefRef7, R.DefRef8) "

// Supplier 7 with account 2202 and RMB sums to -300 - 10.5 - 50 - 5 = -365.5; its USD balance and
// voucher 902 stay out. Part 31 has category code '01.01.02.', cut to six characters '01.01.',
// hence M11; part 32 has no category and stays through the LEFT JOINs with NULL names. The
// category references test GroupID = 10 when they look up by level code, because groups 10 and 20
// both use '01.' and '01.01.'.
const RunCase kCases[] = {
    {"supplier within account, frozen accounts hidden", "S", "S", {{"Frozen", QStringLiteral("0")}},
     "SELECT NULL, NULL, R.AcctID, R.SupplierID, S.SuppCode, S.SuppName, NULL, NULL, NULL, NULL, SUM(R.Balance) FROM @R "
     "INNER JOIN T0102010 A ON A.AcctID = R.AcctID AND A.Frozen = 0 LEFT JOIN T0103010 S ON S.SupplierID = R.SupplierID "
     "WHERE R.SupplierID IS NOT NULL GROUP BY R.AcctID, R.SupplierID, S.SuppCode, S.SuppName"},
    {"one supplier, one account and currency", "S", "S",
     {{"ItemID", QStringLiteral("7")}, {"BeginAcctID", QStringLiteral("2202")}, {"CurrCode", QStringLiteral("RMB")}},
     "SELECT NULL, NULL, R.AcctID, R.SupplierID, S.SuppCode, S.SuppName, NULL, NULL, NULL, NULL, SUM(R.Balance) FROM @R "
     "LEFT JOIN T0103010 S ON S.SupplierID = R.SupplierID WHERE R.SupplierID = 7 AND R.AcctID = 2202 AND R.CurrCode = 'RMB' "
     "GROUP BY R.AcctID, R.SupplierID, S.SuppCode, S.SuppName"},
    {"accounts within the customer's district at level 1", "SYS:CQ", "A",
     {{"ItemLevels", QStringLiteral("1")}, {"CurrCode", QStringLiteral("RMB")}},
     "SELECT Dn.LevelCode, NULL, R.AcctID, NULL, Dn.LevelCode, Dn.FullName, NULL, NULL, NULL, NULL, SUM(R.Balance) FROM @R "
     "INNER JOIN T0108010 C ON C.CustomerID = R.CustomerID INNER JOIN T0100095 AD ON AD.AddressID = C.AddressID "
     "INNER JOIN T0110100 Dl ON Dl.ID = AD.DistrictID LEFT JOIN T0110100 Dn ON Dn.GroupID = 10 AND Dn.LevelCode = "
     "SUBSTRING(Dl.LevelCode, 1, 3) GROUP BY R.AcctID, Dn.LevelCode, Dn.FullName"},
    {"values of check item 3 in any slot", "DEF:3", "DEF:3", {},
     "SELECT NULL, NULL, R.AcctID, V.DacvID, V.DacvCode, V.DacvName, NULL, NULL, NULL, NULL, SUM(R.Balance) FROM @R " IW("3")
     "GROUP BY R.AcctID, V.DacvID, V.DacvCode, V.DacvName"},
    {"one value of check item 3, accounts within it", "DEF:3", "A", {{"ItemID", QStringLiteral("71")}},
     "SELECT NULL, NULL, R.AcctID, V.DacvID, V.DacvCode, V.DacvName, NULL, NULL, NULL, NULL, SUM(R.Balance) FROM @R " IW("3")
     "WHERE V.DacvID = 71 GROUP BY R.AcctID, V.DacvID, V.DacvCode, V.DacvName"},
    {"classes of check item 3 under 01. at level 1", "LEVEL:3", "A",
     {{"ItemLevels", QStringLiteral("1")}, {"ItemLevelCode", QStringLiteral("01.")}},
     "SELECT K.DacvLevelCode, NULL, R.AcctID, K.DacvLevel, K.DacvClassCode, K.DacvFullName, NULL, NULL, NULL, NULL, "
     "SUM(R.Balance) FROM @R " IW("3") "INNER JOIN T0102053 L ON L.DacvLevel = V.DacvLevel INNER JOIN T0102053 K ON "
     "K.ACheckID = 3 AND K.DacvLevelCode = SUBSTRING(L.DacvLevelCode, 1, 6) WHERE L.DacvLevelCode LIKE '01.%' "
     "GROUP BY R.AcctID, K.DacvLevelCode, K.DacvLevel, K.DacvClassCode, K.DacvFullName"},
    {"classes of check item 3, full codes", "LEVEL:3", "LEVEL:3", {},
     "SELECT L.DacvLevelCode, NULL, R.AcctID, L.DacvLevel, L.DacvClassCode, L.DacvFullName, NULL, NULL, NULL, NULL, "
     "SUM(R.Balance) FROM @R " IW("3") "INNER JOIN T0102053 L ON L.DacvLevel = V.DacvLevel "
     "GROUP BY R.AcctID, L.DacvLevelCode, L.DacvLevel, L.DacvClassCode, L.DacvFullName"},
    {"parts by supplier district under 01.", "SYS:SQ", "P", {{"ItemLevelCode", QStringLiteral("01.")}},
     "SELECT NULL, D.LevelCode, NULL, R.PartID, P.PartCode, P.PartDesc, NULL, NULL, D.LevelCode, D.FullName, SUM(R.Balance) "
     "FROM @R INNER JOIN T0103010 S ON S.SupplierID = R.SupplierID INNER JOIN T0100095 AD ON AD.AddressID = S.AddressID "
     "INNER JOIN T0110100 D ON D.ID = AD.DistrictID LEFT JOIN T0101010 P ON P.PartID = R.PartID WHERE R.PartID IS NOT NULL "
     "AND D.LevelCode LIKE '01.%' GROUP BY D.LevelCode, D.FullName, R.PartID, P.PartCode, P.PartDesc"},
    {"the warehouse without a plant", "W", "W", {{"ItemCode", QStringLiteral("W2")}, {"ItemFTCode", QString()}},
     "SELECT NULL, NULL, R.AcctID, W.WHID, W.WHCode, W.WHName, W.FTCode, NULL, NULL, NULL, SUM(R.Balance) FROM @R "
     "INNER JOIN T0100030 W ON W.WHCode = R.WHCode AND W.FTCode = ISNULL(R.FTCode, '') WHERE W.WHID = 2 "
     "GROUP BY R.AcctID, W.WHID, W.WHCode, W.WHName, W.FTCode"},
    {"all warehouses", "W", "W", {},
     "SELECT NULL, NULL, R.AcctID, W.WHID, W.WHCode, W.WHName, W.FTCode, NULL, NULL, NULL, SUM(R.Balance) FROM @R "
     "INNER JOIN T0100030 W ON W.WHCode = R.WHCode AND W.FTCode = ISNULL(R.FTCode, '') "
     "GROUP BY R.AcctID, W.WHID, W.WHCode, W.WHName, W.FTCode"},
    {"sales offices as their departments", "SO", "SO", {},
     "SELECT O.SOCode, NULL, R.AcctID, D.DeptID, D.DeptCode, O.SOName, NULL, NULL, NULL, NULL, SUM(R.Balance) FROM @R "
     "INNER JOIN T0108104 O ON O.SOCode = R.SOCode LEFT JOIN T0100020 D ON D.DeptID = O.SODeptID "
     "GROUP BY R.AcctID, O.SOCode, D.DeptID, D.DeptCode, O.SOName"},
    {"projects", "PJ", "PJ", {},
     "SELECT R.Project, NULL, R.AcctID, NULL, J.ProjCode, J.ProjTitle, NULL, NULL, NULL, NULL, SUM(R.Balance) FROM @R "
     "LEFT JOIN T0100048 J ON CAST(J.Project AS nvarchar(30)) = R.Project WHERE R.Project IS NOT NULL "
     "GROUP BY R.AcctID, R.Project, J.ProjCode, J.ProjTitle"},
    {"one project", "PJ", "A", {{"Project", QStringLiteral("502")}, {"ItemCode", QStringLiteral("PJ'02")}},
     "SELECT R.Project, NULL, R.AcctID, NULL, J.ProjCode, J.ProjTitle, NULL, NULL, NULL, NULL, SUM(R.Balance) FROM @R "
     "LEFT JOIN T0100048 J ON CAST(J.Project AS nvarchar(30)) = R.Project WHERE R.Project = '502' "
     "GROUP BY R.AcctID, R.Project, J.ProjCode, J.ProjTitle"},
    {"main categories at level 1 keep parts without one", "SYS:PM", "SYS:PM", {{"ItemLevels", QStringLiteral("1")}},
     "SELECT M.LevelCode, NULL, R.AcctID, NULL, M.MCCode, M.FullName, NULL, NULL, NULL, NULL, SUM(R.Balance) FROM @R "
     "LEFT JOIN T0101010 P ON P.PartID = R.PartID LEFT JOIN T0101001 C ON C.MCID = P.MCID LEFT JOIN T0101001 M ON "
     "M.GroupID = 10 AND M.LevelCode = SUBSTRING(C.LevelCode, 1, 6) WHERE R.PartID IS NOT NULL "
     "GROUP BY R.AcctID, M.LevelCode, M.MCCode, M.FullName"},
    {"sub-categories by purchase organisation", "SYS:PC", "PO", {},
     "SELECT O.POCode, M.LevelCode, NULL, D.DeptID, D.DeptCode, O.POName, NULL, NULL, M.MCCode, M.FullName, SUM(R.Balance) "
     "FROM @R INNER JOIN T0101010 P ON P.PartID = R.PartID INNER JOIN T0101001 M ON M.MCID = P.MCSID INNER JOIN T0103020 O "
     "ON O.POCode = R.POCode LEFT JOIN T0100020 D ON D.DeptID = O.PODeptID "
     "GROUP BY O.POCode, M.LevelCode, D.DeptID, D.DeptCode, O.POName, M.MCCode, M.FullName"},
    {"suppliers by supplier group", "SYS:SG", "S", {},
     "SELECT NULL, NULL, NULL, R.SupplierID, S.SuppCode, S.SuppName, NULL, S.SuppGroupID, G.SuppGroupID, G.SuppGroupName, "
     "SUM(R.Balance) FROM @R INNER JOIN T0103010 S ON S.SupplierID = R.SupplierID LEFT JOIN T0103011 G ON G.SuppGroupID = "
     "S.SuppGroupID GROUP BY S.SuppGroupID, G.SuppGroupID, G.SuppGroupName, R.SupplierID, S.SuppCode, S.SuppName"},
    {"parts by customer group", "SYS:CG", "P", {},
     "SELECT NULL, NULL, NULL, R.PartID, P.PartCode, P.PartDesc, NULL, C.CustGroupID, G.CustGroupID, G.CustGroupName, "
     "SUM(R.Balance) FROM @R INNER JOIN T0108010 C ON C.CustomerID = R.CustomerID INNER JOIN T0101010 P ON P.PartID = "
     "R.PartID LEFT JOIN T0108011 G ON G.CustGroupID = C.CustGroupID "
     "GROUP BY C.CustGroupID, G.CustGroupID, G.CustGroupName, R.PartID, P.PartCode, P.PartDesc"},
    {"departments by distribution channel", "SYS:DC", "D", {},
     "SELECT NULL, NULL, NULL, R.DeptID, D.DeptCode, D.DeptName, NULL, NULL, C.DCCode, X.DCName, SUM(R.Balance) FROM @R "
     "INNER JOIN T0108010 C ON C.CustomerID = R.CustomerID INNER JOIN T0100020 D ON D.DeptID = R.DeptID LEFT JOIN T0108102 "
     "X ON X.DCCode = C.DCCode GROUP BY C.DCCode, X.DCName, R.DeptID, D.DeptCode, D.DeptName"},
    {"sales organisations by sales area", "SYS:SA", "OG", {},
     "SELECT NULL, NULL, NULL, NULL, R.OGCode, O.OGName, NULL, X.SAID, C.SACode, X.SAName, SUM(R.Balance) FROM @R "
     "INNER JOIN T0108010 C ON C.CustomerID = R.CustomerID LEFT JOIN T0108101 O ON O.OGCode = R.OGCode LEFT JOIN T0108103 X "
     "ON X.SACode = C.SACode WHERE R.OGCode IS NOT NULL GROUP BY C.SACode, X.SAID, X.SAName, R.OGCode, O.OGName"},
    {"employees by industry", "SYS:CI", "E", {},
     "SELECT NULL, NULL, NULL, R.EmpID, E.EmpCode, E.EmpName, NULL, NULL, X.InduCode, X.InduDesc, SUM(R.Balance) FROM @R "
     "INNER JOIN T0108010 C ON C.CustomerID = R.CustomerID INNER JOIN T0100025 E ON E.EmpID = R.EmpID LEFT JOIN T0100007 X "
     "ON X.InduCode = C.Industry GROUP BY C.Industry, X.InduCode, X.InduDesc, R.EmpID, E.EmpCode, E.EmpName"},
    {"customers by material group", "SYS:PG", "C", {},
     "SELECT NULL, NULL, NULL, R.CustomerID, C.CustCode, C.CustName, NULL, P.MCa, CAST(G.MCa AS nvarchar(30)), G.MCaDesc, "
     "SUM(R.Balance) FROM @R INNER JOIN T0101010 P ON P.PartID = R.PartID INNER JOIN T0108010 C ON C.CustomerID = "
     "R.CustomerID LEFT JOIN T0101000 G ON G.MCa = P.MCa GROUP BY P.MCa, G.MCa, G.MCaDesc, R.CustomerID, C.CustCode, C.CustName"},
};

// Runs once for each backend. The reference queries and the seed go through Set(), the batches and
// their results through a client session, so the sent texts take the server's whole path before
// they are compared.
class GLItemFragmentRuns : public AdminSetTest {
protected:
    // The providers and rows before the log-in; each test its own sessions.
    void SetUp() override
    {
        SetUpServer();
        // A skip raised inside SetUpServer only leaves that function, so it must be asked for
        // here; going on would insert rows without a server to take them.
        if (IsSkipped())
            return;
        // Providers over the session's result tables (the test's own).
        for (const char* p : {"TestItemBalance", "TestItemCollect", "TestItemChange"})
            server->SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag) "
                                                 "VALUES ('QX', ?, 0, ?, 0)"),
                                  {Variant(QString::fromLatin1(p)),
                                   Variant(QString::fromLatin1(p) == u"TestItemBalance"
                                               ? QStringLiteral("SELECT " BALANCE_COLUMNS " FROM #TGLItemBalance")
                                           : QString::fromLatin1(p) == u"TestItemCollect"
                                               ? QStringLiteral("SELECT AcctID, ItemID, ItemCode, StatID, StatCode, Balance FROM "
                                                                "#TGLItemCollect")
                                               : QStringLiteral("SELECT Name FROM #TFragChange"))});
        // Read as UTF-8 because the seed holds Chinese names; the provider texts above are plain
        // ASCII and go through fromLatin1.
        for (const char* sql : kSeed)
            Set().Execute(QString::fromUtf8(sql));
    }

    // The batch on a fresh session (its temporary tables its own); the
    // server's error text.
    QString Send(platform::remote::ServerConnection& c, const QString& batch)
    {
        // The result of the batch is not used. Success or failure is learned from the next call,
        // which must go to the same session with nothing sent between the two; an empty text means
        // that no error was reported.
        Result(c, QStringLiteral("ExecuteBatch"), {Variant(batch)});
        return Result(c, QStringLiteral("GetLastErrorInfo")).ToString();
    }

    // Rows as sorted "a|b|…" texts; the last column an amount.
    static QStringList Texts(const QList<QList<Variant>>& rows)
    {
        // Neither the references nor the providers have an ORDER BY, so rows are compared as
        // sorted texts. Duplicates are kept, so a group that came out twice is a difference and
        // not hidden.
        QStringList out;
        for (const QList<Variant>& r : rows) {
            QStringList v;
            // Only the last column is treated as an amount; a query read through here must
            // therefore end with its balance, as the references and both result providers do.
            for (int i = 0; i < r.size(); ++i)
                v << Canon(r[i], i == r.size() - 1);
            out << v.join(u'|');
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Gives packet rows the same shape as the rows Set() returns, so that one Texts serves both
    // sides.
    static QList<QList<Variant>> RowsOf(const platform::DataPacket& p)
    {
        QList<QList<Variant>> rows;
        for (const platform::PacketRow& row : p.rows)
            rows.append(row.Values());
        return rows;
    }
};

} // namespace

// Each case with the key and name statements; where the types have them,
// with the keys the source rows take as they are written; and where a
// dimension is id-keyed, with its names joined into the INSERTs: the same
// rows.
TEST_P(GLItemFragmentRuns, BookBatchesOverTheFragmentsGiveTheRowsOfTheReferenceQueries)
{
    enum class Form { Statements, OwnKeys, JoinedNames };
    // Count the forms that really ran. The two special forms are skipped for types without them,
    // and without these counts a builder that offered neither for any type would pass unnoticed.
    int ownKeyCases = 0, joinedCases = 0;
    for (const RunCase& c : kCases) {
        for (const Form form : {Form::Statements, Form::OwnKeys, Form::JoinedNames}) {
            // Names the case and the form in each failure message, as all cases share one test
            // body.
            SCOPED_TRACE(std::string(c.name) + (form == Form::OwnKeys       ? ", keys written with the source rows"
                                                : form == Form::JoinedNames ? ", names joined"
                                                                            : ""));
            Conditions w;
            w.Types(QString::fromLatin1(c.item), QString::fromLatin1(c.detail)).Set(c.fields);
            // The two table names must be those BookBatchText creates, because the fragments' key
            // and name statements refer to them.
            const GLItemFragments g(w.Record(), QStringLiteral("#TAcctItemSource"), QStringLiteral("#TGLItemBalance"));
            // Without source keys BookBatchText falls back to the key statements, so this form
            // would only repeat the first.
            if (form == Form::OwnKeys && g.GetSourceKeys().isEmpty())
                continue;
            // One joined side is enough to run the form; the other side then keeps its name
            // statement within the same batch.
            if (form == Form::JoinedNames && !g.ItemNamesJoined() && !g.StatNamesJoined())
                continue;
            ownKeyCases += form == Form::OwnKeys ? 1 : 0;
            joinedCases += form == Form::JoinedNames ? 1 : 0;
            // A new session for each form, because every batch creates #TAcctItemSource,
            // #TGLItemBalance and #TGLItemCollect under the same names. The two reads below must
            // use this session, since the temporary tables belong to it.
            auto session = Session();
            const QString batch = BookBatchText(g, form == Form::OwnKeys, form == Form::JoinedNames);
            // Ends the test at the first error, as the result tables may not exist then; the whole
            // batch is printed so that the failing SQL can be run by hand.
            ASSERT_EQ(Send(*session, batch).toStdString(), "") << batch.toStdString();

            // @R is a mark for the derived table kSource, which brings its own alias R; it is
            // replaced before the text is sent, so no SQL variable is involved.
            const QStringList expected =
                Texts(Set().Rows(QString::fromUtf8(c.reference).replace(QStringLiteral("@R"), kSource)));
            const QStringList balance = Texts(RowsOf(Records(*session, QStringLiteral("QX_TestItemBalance"))));
            // Compared as whole texts with one row to a line, so that a failure shows the
            // differing rows side by side and not just a count.
            EXPECT_EQ(balance.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
            // Two empty results would be equal too; this makes a case whose conditions match no
            // seed row fail and not pass idly.
            EXPECT_FALSE(expected.isEmpty()) << "the case selects no data";

            // The outer grouping: the balance rows summed by the collect column.
            // The collect column's place among the balance columns.
            const int key = int(QString::fromLatin1(BALANCE_COLUMNS).split(QStringLiteral(", ")).indexOf(g.GetCollectItem()));
            // indexOf gives -1 for a name that is not among the balance columns; the test stops
            // here before the index is used on the rows.
            ASSERT_GE(key, 0);
            // Keyed by the Canon text of the collect column, so that rows with a NULL key fall
            // together under the empty text, just as GROUP BY puts NULLs into one group.
            QMap<QString, platform::Decimal> sums;
            // With names joined, a collecting row keyed by an id carries the
            // code of its group rows.
            QMap<QString, QString> codes;
            // The code stands next to its id: 4 for ItemID at 3, 8 for StatID at 7. Collecting by
            // an account or by a code itself has no second column to check, which -1 marks.
            const int code = key == 3 ? 4 : key == 7 ? 8 : -1;
            // The reference is read again as raw values, because the texts made above are rounded
            // and joined. The wanted sums thus come from the hand-written query and not from the
            // balance rows under test.
            for (const QList<Variant>& r : Set().Rows(QString::fromUtf8(c.reference).replace(QStringLiteral("@R"), kSource))) {
                // In the first case suppliers 7 and 8 have -435.5 and -225 under account 2202;
                // summed by AcctID they would give -660.5. Adding as decimals avoids the rounding
                // of binary fractions.
                sums[Canon(r[key], false)] += platform::Decimal::FromVariant(r[10]);
                if (code >= 0)
                    codes[Canon(r[key], false)] = Canon(r[code], false);
            }
            // Codes are checked only for the side whose names were joined; in the other forms the
            // collecting rows are compared by key and sum alone.
            const bool named = form == Form::JoinedNames && code >= 0 &&
                               (code == 4 ? g.ItemNamesJoined() : g.StatNamesJoined());
            QStringList collected;
            // The collect provider has a shorter column list than the balance provider, so a
            // column's index here is not the one in BALANCE_COLUMNS and is translated below: 2 to
            // 0, 3 to 1, 4 to 2, 7 to 3, and 8 to 4.
            for (const QString& row : Texts(RowsOf(Records(*session, QStringLiteral("QX_TestItemCollect"))))) {
                const QStringList v = row.split(u'|');
                // AcctID, ItemID, ItemCode, StatID, StatCode, Balance
                const int at = key == 2 ? 0 : key == 3 ? 1 : key == 4 ? 2 : key == 7 ? 3 : 4;
                // The split relies on no value containing the separator; a code with a bar in it
                // would give more than six parts and shift the balance away from place 5.
                ASSERT_EQ(v.size(), 6);
                // Only the key and the sum enter the comparison, so the other columns of a
                // collecting row are free to hold whatever the grouping leaves there.
                collected << v[at] + u'=' + v[5];
                // Looks the code up by the same key text that built the map; an id the reference
                // doesn't have gives an empty wanted code, and the comparison of the sums below
                // reports it as well.
                if (named) {
                    EXPECT_EQ(v[code == 4 ? 2 : 4].toStdString(), codes.value(v[at]).toStdString()) << "code of " << v[at].toStdString();
                }
            }
            QStringList wanted;
            for (auto it = sums.cbegin(); it != sums.cend(); ++it)
                wanted << it.key() + u'=' + it.value().Round(6).ToString();
            // The map's key order is not enough: with the sum attached, "21=5" sorts before "2=5",
            // because '1' comes before '='. Both lists are therefore sorted as finished texts.
            std::sort(wanted.begin(), wanted.end());
            std::sort(collected.begin(), collected.end());
            // A missing group, an extra one and a wrong sum all show as a difference in the joined
            // text; the collect column is printed to tell which grouping was used.
            EXPECT_EQ(collected.join(u' ').toStdString(), wanted.join(u' ').toStdString()) << g.GetCollectItem().toStdString();
        }
    }
    EXPECT_GT(ownKeyCases, 0) << "no case writes its keys with the source rows";
    EXPECT_GT(joinedCases, 0) << "no case joins its names";
}

// One value of a check item selects the rows holding it in any of the
// eight columns, and nothing when the id is a value of another item: row
// (3, 1122, 30) holds 73, a value of item 4, in DefRef1.
TEST_P(GLItemFragmentRuns, OneCheckItemValueIsTestedAgainstItsItem)
{
    // Only balances of period 3 are read, so the voucher line with value 71 doesn't add its 50.25
    // to the 500. Value 71 stands in DefRef2 and 72 in DefRef1, which shows that the slot doesn't
    // matter. Id 73 under items 3 and 4 is the pair that tells a test on the id alone from one
    // that also asks for its item.
    const struct {
        const char* item;
        const char* id;
        const char* sum;   // "" when no row is selected
    } cases[] = {{"DEF:3", "71", "500"}, {"DEF:3", "72", "120"}, {"DEF:3", "73", ""}, {"DEF:4", "73", "30"}};
    for (const auto& c : cases) {
        Conditions w;
        w.Types(QString::fromLatin1(c.item), QStringLiteral("A")).Set({{"ItemID", QString::fromLatin1(c.id)}});
        // Built without table names, as only the condition is wanted; it is placed directly into a
        // query on T0211008 and must stand as a complete condition after AND.
        const QString where = GLItemFragments(w.Record()).GetBalanceWhere();
        // SUM without GROUP BY gives one row even when nothing matches, with NULL in it; the empty
        // wanted text in the table stands for that result.
        const Variant sum = Set().Value(QStringLiteral("SELECT SUM(Balance) FROM T0211008 WHERE PeriodID = 3 AND ") + where);
        EXPECT_EQ(sum.IsEmpty() ? std::string() : Canon(sum, true).toStdString(), c.sum) << c.item << " " << c.id;
    }
}

// The change test over the cursor variables: the values of two successive
// rows decide whether the second starts a new group. The saved row: account
// 1122, item 20, code 'P''1', stat 7, stat code '01.01.'.
TEST_P(GLItemFragmentRuns, TheGroupChangeTestDecidesOnTheCursorVariables)
{
    // One comparison against the saved row, which is the same for all cases; only the current
    // values and the types change.
    struct Case {
        const char* item;
        const char* detail;
        // Becomes HideDetail. When it is set only the outer column of the layout decides;
        // otherwise the detail column counts too.
        bool hide;
        const char* current;   // values of @AcctID, @ItemID, @ItemCode, @StatID, @StatCode
        bool changed;
    };
    // For "C" with "C" the account is the outer column: item 21 after 20 starts a group only when
    // details are shown, account 2202 after 1122 also when hidden. For "C" with "A" the item is
    // the outer one, so the hidden account change counts for nothing. NULL stands in variables the
    // layout doesn't use; though they differ from the saved 'P''1' or 7, they must not cause a
    // change.
    const Case cases[] = {
        {"C", "C", false, "1122, 20, NULL, NULL, NULL", false},
        {"C", "C", false, "1122, 21, NULL, NULL, NULL", true},
        {"C", "C", true, "1122, 21, NULL, NULL, NULL", false},
        {"C", "C", true, "2202, 20, NULL, NULL, NULL", true},
        {"C", "A", true, "2202, 20, NULL, NULL, NULL", false},
        {"PJ", "A", true, "1122, NULL, 'P2', NULL, NULL", true},
        {"PJ", "A", false, "1122, NULL, 'P''1', NULL, NULL", false},
        {"SYS:SQ", "P", true, "NULL, 21, NULL, NULL, '01.01.'", false},
        {"SYS:SQ", "P", false, "NULL, 21, NULL, NULL, '01.01.'", true},
        {"SYS:SQ", "P", false, "NULL, 20, NULL, NULL, '01.02.'", true},
        {"SYS:SQ", "P", false, "NULL, 20, NULL, NULL, '01.01.'", false},
        {"S", "PJ", false, "NULL, NULL, 'P''1', 7, NULL", false},
        {"S", "PJ", false, "NULL, NULL, 'P2', 7, NULL", true},
        {"S", "PJ", true, "NULL, NULL, 'P2', 7, NULL", false},
    };
    // Paired by position with the values in Case::current, so the order must match the one given
    // there.
    const QStringList names{QStringLiteral("@AcctID"), QStringLiteral("@ItemID"), QStringLiteral("@ItemCode"),
                            QStringLiteral("@StatID"), QStringLiteral("@StatCode")};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + "/" + c.detail + (c.hide ? " hidden " : " shown ") + c.current);
        Conditions w;
        w.Types(QString::fromLatin1(c.item), QString::fromLatin1(c.detail))
            .Set({{"HideDetail", c.hide ? QStringLiteral("1") : QStringLiteral("0")}});
        // A bare SQL condition over the current variables and their saved partners with the prefix
        // @C; it is used below after IF and must not bring the keyword along.
        const QString test = GLItemFragments(w.Record()).GetGroupChangeTest();
        // Splitting at ", " means that no value may contain that text, and each case must give
        // exactly five values, since the loop reads one for each name.
        const QStringList values = QString::fromLatin1(c.current).split(QStringLiteral(", "));
        QStringList set;
        for (int i = 0; i < names.size(); ++i)
            set << names[i] + QStringLiteral(" = ") + values[i];
        // Types the variables like the columns they would be read from, loads the saved row, then
        // the current one. The table is created whatever the test decides, so that the provider
        // can read it and finds no rows when the group stays the same. Both arguments go into one
        // arg call, so percent signs in the first are not filled by the second.
        const QString batch =
            QStringLiteral("DECLARE @AcctID int, @ItemID int, @ItemCode nvarchar(256), @StatID int, @StatCode nvarchar(256), "
                           "@CAcctID int, @CItemID int, @CItemCode nvarchar(256), @CStatID int, @CStatCode nvarchar(256)\r\n"
                           "SELECT @CAcctID = 1122, @CItemID = 20, @CItemCode = 'P''1', @CStatID = 7, @CStatCode = '01.01.'\r\n"
                           "SELECT %1\r\n"
                           "CREATE TABLE #TFragChange (Name nvarchar(20) NULL)\r\n"
                           "IF %2 INSERT INTO #TFragChange (Name) VALUES ('changed')")
                .arg(set.join(QStringLiteral(", ")), test);
        // A new session again, because each case creates #TFragChange; the provider below reads it
        // in the same session.
        auto session = Session();
        ASSERT_EQ(Send(*session, batch).toStdString(), "") << batch.toStdString();
        // The row count is the answer of the IF: one row when it held, none otherwise. The
        // condition's text is printed on failure.
        EXPECT_EQ(Records(*session, QStringLiteral("QX_TestItemChange")).rows.size(), c.changed ? 1u : 0u) << test.toStdString();
    }
}

// Runs each test above on both backends. GoogleTest uses the text from BackendText as the suffix
// of the test name, so it must be unique and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, GLItemFragmentRuns, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return BackendText(p.param); });
