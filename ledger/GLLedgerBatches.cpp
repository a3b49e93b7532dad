// The general ledger's batches: templates of batches/ (GL_*.sql), their
// placeholders filled here in a fixed order, the simulated posting's roll
// taken from the voucher posting (GLBalanceBatches).

#include "ledger/GLLedgerBatches.h"

#include "ledger/GLBalanceBatches.h"

#include <algorithm>

namespace GLLedgerBatches {
namespace {

using BookBatch::Params;
using BookBatch::SqlText;
using BookBatch::Template;

const QString kAllCurrencies = QStringLiteral("ALLCUR");

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
QString Num(int v) { return QString::number(v); }

bool AllCurrencies(const Conditions& c) { return c.currCode.isEmpty() || c.currCode == kAllCurrencies; }

// The currency the rows carry: the chosen one, for all currencies the
// system currency.
QString RowCurrency(const Conditions& c) { return AllCurrencies(c) ? c.systemCurrency : c.currCode; }

// The movement sums of the unposted, uncancelled lines (L, their header H)
// of the current GL period to the end, named as #T_VSum's columns, and
// their FROM and WHERE: the text both groupings of the simulated posting
// (GL_cmDueTag.sql) share, kUnpostedMovement; the line pass puts its INTO
// between the two. A line's quantity counts on the side whose amount is
// not 0. Every group has lines, so the sum of the values present (0 when
// none is) is the sum with a missing value as 0, without adding the zeros.
const QString kUnpostedSums = QStringLiteral(
    "    ROUND(ISNULL(SUM(CASE WHEN L.ItDebit <> 0 THEN L.Qty END), 0), 6) AS DebitQty,\n"
    "    ROUND(ISNULL(SUM(L.ItDebit), 0), 6) AS Debit, ROUND(ISNULL(SUM(L.ItDebitFC), 0), 6) AS DebitFC,\n"
    "    ROUND(ISNULL(SUM(CASE WHEN L.ItCredit <> 0 THEN L.Qty END), 0), 6) AS CreditQty,\n"
    "    ROUND(ISNULL(SUM(L.ItCredit), 0), 6) AS Credit, ROUND(ISNULL(SUM(L.ItCreditFC), 0), 6) AS CreditFC");
const QString kUnpostedLines = QStringLiteral(
    "FROM T0210120 L INNER JOIN T0210100 H ON H.DocEntry = L.DocEntry\n"
    "WHERE H.DueTag = 0 AND ISNULL(H.DocStatus, '') <> 'CA' AND H.PeriodID >= @GLNowPeriodID\n"
    "    AND H.PeriodID <= @EndPeriod @DueWhere");
const QString kUnpostedMovement = kUnpostedSums + u'\n' + kUnpostedLines;
// kUnpostedSums for a one-period range after the current GL period whose
// reader takes nothing of the period's own movement (RangeParams with
// endKeysOnly): with @RangeForm 2 the lines of the end period count for
// the keys only, each sum skipping them (a group of such lines alone sums
// to 0); with any other form every line counts, as in kUnpostedSums.
const QString kKeyOnlyLine = QStringLiteral("(@RangeForm <> 2 OR H.PeriodID < @EndPeriod)");
const QString kEndKeySums = QStringLiteral(
    "    ROUND(ISNULL(SUM(CASE WHEN L.ItDebit <> 0 AND %1 THEN L.Qty END), 0), 6) AS DebitQty,\n"
    "    ROUND(ISNULL(SUM(CASE WHEN %1 THEN L.ItDebit END), 0), 6) AS Debit, "
    "ROUND(ISNULL(SUM(CASE WHEN %1 THEN L.ItDebitFC END), 0), 6) AS DebitFC,\n"
    "    ROUND(ISNULL(SUM(CASE WHEN L.ItCredit <> 0 AND %1 THEN L.Qty END), 0), 6) AS CreditQty,\n"
    "    ROUND(ISNULL(SUM(CASE WHEN %1 THEN L.ItCredit END), 0), 6) AS Credit, "
    "ROUND(ISNULL(SUM(CASE WHEN %1 THEN L.ItCreditFC END), 0), 6) AS CreditFC").arg(kKeyOnlyLine);

// "Include unposted vouchers" off selects none of them.
QString DueWhere(const Conditions& c) { return c.dueTag ? QString() : QStringLiteral("AND -1 = 1"); }

// Steps of the roll: one per period from the earliest possible current GL
// period to the end period.
int RollSteps(const Conditions& c) { return std::max(1, c.endPeriodID - std::max(1, c.rollFrom) + 1); }


// The roll-up's map of batches 2 and 3: each account of the chart with
// itself and each ancestor, the account of the same type whose LevelCode is
// the account's code cut to that ancestor's length (one equality look-up
// on the chart's (AcctType, LevelCode) index per code length of the chart,
// no LIKE). Built from the chart alone and indexed by account, so the rows
// are joined to it by one look-up each. The cut is cast to the column's
// own text type, so both sides compare as the column does, trailing blanks
// ignored as on SQLite, and PostgreSQL may hash the chart or probe its
// index instead of sorting every cut as a plain text: 52 -> 32 ms for 5 000
// accounts of four code lengths. Both sides are level codes, which the
// level-code engine writes as digits and dots only (LevelCodeRule), so the
// cut is compared byte by byte (BINARY_TEXT): the same pairs as under the
// case-blind rule, and PostgreSQL hashes and probes without an ICU sort key
// per cut (17 -> ~6 ms for the 18 900 cuts above). SQLite keeps the rule
// and its index probe. A cut is made only where it ends in a character
// that ends a code of its length (#TGLCodeLen holds each length with each
// last character; for codes of the engine the level's "."): a cut inside
// a segment finds no code and is never probed. In a chart whose codes
// have lengths of every segment width (5 000 accounts "1.1." to
// "1.5000.": 18 900 cuts, 5 000 of them at a segment's end) that is a
// quarter of the probes. The last characters are kept and compared as the
// cut is (bytes on PostgreSQL, the rule on SQLite), so no last character of
// a code that pairs is lost to DISTINCT; a code cut after a blank inside it,
// which the engine never writes, is no longer an ancestor's code.
//
// A flat chart (no account is another's ancestor) is written as the
// identity, one (AcctID, AcctID) row per account with a code, with no cut
// made: #TGLCodeLen is filled only when the chart is not flat, and the map
// is the join when it has a row, else the identity (a batch may hold this
// text twice, so no variable is declared; each insert tests #TGLCodeLen
// once, before it reads the chart, with no IF of its own). 5 000 top-level accounts cost
// ~8 ms (SQLite) and ~11 ms (PostgreSQL) through the cuts. The test reads
// the chart's shortest code length (an uncorrelated subquery, computed
// once), then its codes (a pass that stops at the first code of a nested
// chart), then groups them as the whole cut is compared (bytes on
// PostgreSQL, the rule on SQLite); where it holds, the join above gives
// exactly those rows:
// - every code's last character (LENGTH counts trailing blanks on SQLite,
//   so a code ending in a blank fails) is '.' itself (its code point, no
//   text comparison), so every last character of #TGLCodeLen is one both
//   the rule and the bytes take as '.', which no ASCII digit is;
// - from the shortest code's length (the first place a cut can end) on,
//   each code is ASCII digits then that '.' (LTRIM of the digits leaves
//   one character): no cut but the whole code ends on a last character, so
//   the whole code is an account's only cut;
// - no two accounts of a type share a code (COUNT of the group), so the
//   whole code finds the account itself only (the comparison ignores
//   trailing blanks as LEN does).
// An empty or blank code fails the first test (no '.' at its end), so the
// shortest length of a flat chart is at least 1.
// A chart that fails (a nested account, a letter or a second dot after the
// shortest length, a shared code, an empty code) takes the cuts.
// The statements of the map, in order; the first drops #TGLMapVersion
// (KeptAncestors), so a map made here, or left half made by a failure, is
// never taken for one kept with a version.
const QStringList& MapStatements()
{
    static const QStringList statements{
        QStringLiteral(
            "IF OBJECT_ID('tempdb..#TGLMapVersion') IS NOT NULL DROP TABLE #TGLMapVersion"),
        QStringLiteral(
            "IF OBJECT_ID('tempdb..#TGLCodeLen') IS NOT NULL DROP TABLE #TGLCodeLen"),
        QStringLiteral(
            "IF OBJECT_ID('tempdb..#TGLAncestor') IS NOT NULL DROP TABLE #TGLAncestor"),
        QStringLiteral(
            "CREATE TABLE #TGLCodeLen (CodeLen int NOT NULL, LastChar nvarchar(1) NOT NULL)"),
        QStringLiteral(
            "CREATE TABLE #TGLAncestor (AcctID int NOT NULL, AncestorID int NOT NULL)"),
        QStringLiteral(
            "INSERT INTO #TGLCodeLen (CodeLen, LastChar)\n"
            "SELECT DISTINCT LEN(LevelCode), BINARY_TEXT(SUBSTRING(LevelCode, LEN(LevelCode), 1))\n"
            "FROM T0102010 WHERE LevelCode IS NOT NULL\n"
            "    AND (EXISTS (SELECT 1 FROM T0102010 A WHERE A.LevelCode IS NOT NULL\n"
            "            AND (UNICODE(SUBSTRING(A.LevelCode, LENGTH(A.LevelCode), 1)) <> 46\n"
            "                OR LENGTH(LTRIM(SUBSTRING(A.LevelCode,\n"
            "                    (SELECT MIN(LENGTH(S.LevelCode)) FROM T0102010 S WHERE S.LevelCode IS NOT NULL),\n"
            "                    LENGTH(A.LevelCode)), '0123456789')) <> 1))\n"
            "        OR EXISTS (SELECT 1 FROM T0102010 A WHERE A.LevelCode IS NOT NULL\n"
            "            GROUP BY A.AcctType, BINARY_TEXT(A.LevelCode) HAVING COUNT(*) > 1))"),
        QStringLiteral(
            "INSERT INTO #TGLAncestor (AcctID, AncestorID) SELECT A.AcctID, U.AcctID FROM T0102010 A\n"
            "INNER JOIN #TGLCodeLen L ON L.CodeLen <= LEN(A.LevelCode)\n"
            "    AND BINARY_TEXT(SUBSTRING(A.LevelCode, L.CodeLen, 1)) = L.LastChar\n"
            "INNER JOIN T0102010 U ON U.AcctType = A.AcctType\n"
            "    AND U.LevelCode = BINARY_TEXT(CAST(SUBSTRING(A.LevelCode, 1, L.CodeLen) AS nvarchar(max)))\n"
            "WHERE EXISTS (SELECT 1 FROM #TGLCodeLen)"),
        QStringLiteral(
            "INSERT INTO #TGLAncestor (AcctID, AncestorID) SELECT AcctID, AcctID FROM T0102010\n"
            "WHERE LevelCode IS NOT NULL AND NOT EXISTS (SELECT 1 FROM #TGLCodeLen)"),
        QStringLiteral(
            "CREATE INDEX IX_TGLAncestor ON #TGLAncestor (AcctID)")};
    return statements;
}

QString Ancestors() { return MapStatements().join(u'\n') + u'\n'; }

// The map of the period rows (GL_PeriodRows.sql, which declares @MapKept
// int and @ChartVersion bigint), kept by the session from one load to the
// next while the chart's tree has not changed: Ancestors' text made only
// when the kept map does not stand, then #TGLMapVersion holding the chart's
// version (T0102019, raised by the account set's triggers with every
// change of an account's AcctID, AcctType, Levels or LevelCode, and every
// insert or delete: server/core/accountsets/ChartVersion.h) read before the
// map read the chart. The map stands when #TGLMapVersion, #TGLAncestor and
// #TGLCodeLen exist and the version is still the one kept: no change
// committed since the read (the version only grows), so the chart the map
// was made from is the chart as it stands, whatever another session did in
// between. Every text that makes the map or drops a part of it drops
// #TGLMapVersion first or leaves a part missing (Ancestors, the books' end
// drops), and #TGLMapVersion is written last, only when the version is
// still the one read (a change during the making leaves no version, and
// the next load makes the map again). No version row (a set without the
// triggers yet) keeps nothing. A load of 5 000 top-level accounts skips
// the flat-chart test, the identity insert, the index and the DDL: ~5 ms
// on SQLite, ~7 ms and six statements on PostgreSQL, for two statements
// (the existence test and the version's) where the map stands. The map's
// index by ancestor, which the period grid (GL_PeriodGrid.sql) probes, is
// made with it, so a kept map has both indexes whichever roll-up reads it.
QString KeptAncestors()
{
    QString made;
    for (const QString& statement : MapStatements())
        made += QStringLiteral("IF @MapKept = 0 ") + statement + u'\n';
    return QStringLiteral(
               "SELECT @MapKept = 0\n"
               "IF OBJECT_ID('tempdb..#TGLMapVersion') IS NOT NULL SELECT @MapKept = COUNT(*) FROM #TGLMapVersion M\n"
               "    INNER JOIN T0102019 V ON V.DefID = 1 AND V.Version = M.Version\n"
               "    WHERE OBJECT_ID('tempdb..#TGLAncestor') IS NOT NULL AND OBJECT_ID('tempdb..#TGLCodeLen') IS NOT NULL\n"
               "IF @MapKept = 0 SELECT @ChartVersion = Version FROM T0102019 WHERE DefID = 1\n")
           + made
           + QStringLiteral(
               "IF @MapKept = 0 CREATE INDEX IX_TGLAncestorUp ON #TGLAncestor (AncestorID, AcctID)\n"
               "IF @MapKept = 0 CREATE TABLE #TGLMapVersion (Version bigint NOT NULL)\n"
               "IF @MapKept = 0 INSERT INTO #TGLMapVersion (Version) SELECT V.Version FROM T0102019 V\n"
               "    WHERE V.DefID = 1 AND V.Version = @ChartVersion\n");
}

// The simulated posting's own grouping of the lines: by period and account
// into #T_VPair, made anew by SELECT ... INTO (its texts fit their columns:
// the currency is MIN of the line's), which PostgreSQL may read with
// parallel workers where an INSERT ... SELECT reads serially.
const QString kPairPass =
    QStringLiteral("DROP TABLE #T_VPair\n"
                   "SELECT H.PeriodID AS PeriodID, L.ItAcctID AS AcctID, MIN(L.ItCur) AS CurrCode,\n"
                   "    CASE WHEN MIN(L.ItCur) = MAX(L.ItCur) AND COUNT(L.ItCur) = COUNT(*) THEN 0 ELSE 1 END AS Mixed,\n")
    + kUnpostedSums + QStringLiteral("\nINTO #T_VPair\n") + kUnpostedLines
    + QStringLiteral("\nGROUP BY H.PeriodID, L.ItAcctID");

// The simulated posting for a reader of the rows from BeginPeriod on
// (RangeParams): the batch sets @RangeForm. 2 when the range begins after
// the current GL period, no period after the current one and before the
// range starts a year and T0211007 holds no row there: the periods before
// the range are never read, so each key's lines of those periods are one
// group and one row of the roll (the run's first), whose closing and year
// values are those the range's first period starts from. With totals
// (the reader takes only each key's opening at the range's first period,
// its movements summed over the range and its year values and closing at
// the end) 1 when the range begins at or before the current period and
// reaches it, no period after the current one to the end starts a year and
// T0211007 holds no row after the current period to the end: all of a
// key's lines are one group and the roll writes the run's first and last
// rows. -1 when the range ends before the current GL period: the roll
// would write no row (a key's run starts at the current period at the
// earliest), so the batch skips the pass and the roll and leaves
// #TGLTempPost empty (kSimulated, GLBalanceBatches::WorkingRollPeriods).
// Otherwise 0: a group and a row per period. A group's period is the
// first it moves in (the roll starts a key's run there, as with a group per
// period; GLBalanceBatches::WorkingRollPeriods with collapse).
// Without unposted vouchers (stored true) also -1 when the range ends at
// the current GL period, that period is in T0102000 and T0211007 holds no
// row of the period before it: #T_VSum is empty (DueWhere selects no line),
// so the roll would copy the current period's stored rows with the closing
// opening + movements and nothing else (its @RollStored case), and the
// reader takes those rows from T0211007 itself (StoredRows' third part,
// OpenStored in GL_PeriodRows.sql): the copy of every row of the period
// (~9 ms for 15 000 rows on either backend) is not made.
QString RangeTest(bool totals, bool stored)
{
    // One statement (each is a round trip on PostgreSQL): the tests in the
    // reverse of the order in which each would overwrite the one before it
    // (stored -1, then 2, then 1, then the plain -1 / 0), so the first that
    // holds gives the form; a test that is unknown (no GL period in
    // T0100000) is not taken, as an IF does not take it.
    QString s = QStringLiteral("DECLARE @RangeForm int\nSELECT @RangeForm = CASE\n");
    if (stored)
        s += QStringLiteral("    WHEN @EndPeriod = @GLNowPeriodID AND EXISTS (SELECT 1 FROM T0102000 P WHERE P.PeriodID = "
                            "@GLNowPeriodID)\n"
                            "        AND NOT EXISTS (SELECT 1 FROM T0211007 B WHERE B.PeriodID = @GLNowPeriodID - 1 "
                            "AND B.DataType = 0) THEN -1\n");
    s += QStringLiteral("    WHEN @BeginPeriod > @GLNowPeriodID AND @EndPeriod >= @BeginPeriod\n"
                        "        AND NOT EXISTS (SELECT 1 FROM T0102000 P WHERE P.PeriodID > @GLNowPeriodID AND P.PeriodID < "
                        "@BeginPeriod AND P.[No] = 1)\n"
                        "        AND NOT EXISTS (SELECT 1 FROM T0211007 B WHERE B.PeriodID > @GLNowPeriodID AND B.PeriodID < "
                        "@BeginPeriod) THEN 2\n");
    if (totals)
        s += QStringLiteral("    WHEN @BeginPeriod <= @GLNowPeriodID AND @EndPeriod >= @GLNowPeriodID\n"
                            "        AND NOT EXISTS (SELECT 1 FROM T0102000 P WHERE P.PeriodID > @GLNowPeriodID AND P.PeriodID <= "
                            "@EndPeriod AND P.[No] = 1)\n"
                            "        AND NOT EXISTS (SELECT 1 FROM T0211007 B WHERE B.PeriodID > @GLNowPeriodID AND B.PeriodID <= "
                            "@EndPeriod) THEN 1\n");
    return s + QStringLiteral("    WHEN @EndPeriod < @GLNowPeriodID THEN -1 ELSE 0 END\n");
}
const QString kRangeGroup =
    QStringLiteral("CASE WHEN @RangeForm = 1 OR (@RangeForm = 2 AND H.PeriodID < @BeginPeriod) THEN 0 ELSE H.PeriodID END");
// The collapsed periods' lines per account into #T_VPair, the others' per
// period and account into #T_VPairRange, appended after: two statements
// that each make their table (PostgreSQL may read each with parallel
// workers and skips the one whose periods the form leaves empty; a group
// per period or per account is estimated well, an expression of the period
// is not, and a grouping of all the lines of six periods on one went
// serial). Grouped on one expression instead: 0.29-0.32 s against
// 0.25-0.26 s (PostgreSQL, periods 13-18 of 1 000 000 lines).
const QString kCollapsed = QStringLiteral("(@RangeForm = 1 OR (@RangeForm = 2 AND H.PeriodID < @BeginPeriod))");
// With the end period's lines read for their keys only (RangeParams'
// endKeysOnly, a range of one period, so BeginPeriod = EndPeriod): with
// @RangeForm 2 every line of the simulation is collapsed, the end period's
// with the earlier ones (kEndKeySums leaves its amounts out), and the
// per-period grouping reads none; its period test is then false before any
// line is read (the planner folds the bound form).
const QString kCollapsedEndKeys = QStringLiteral("(@RangeForm = 1 OR @RangeForm = 2)");
const QString kRangeGroupEndKeys = QStringLiteral("CASE WHEN @RangeForm = 1 OR @RangeForm = 2 THEN 0 ELSE H.PeriodID END");
QString RangePairSelect(const QString& period, const QString& into, const QString& periods, const QString& group,
                        const QString& sums = kUnpostedSums)
{
    return QStringLiteral("SELECT %1 AS PeriodID, L.ItAcctID AS AcctID, MIN(L.ItCur) AS CurrCode,\n"
                          "    CASE WHEN MIN(L.ItCur) = MAX(L.ItCur) AND COUNT(L.ItCur) = COUNT(*) THEN 0 ELSE 1 END AS Mixed,\n")
               .arg(period) +
           sums + QStringLiteral("\nINTO ") + into + u'\n' + kUnpostedLines + QStringLiteral("\n    AND ") + periods +
           QStringLiteral("\nGROUP BY ") + group + u'\n';
}
// The guard of the statements a range ending before the current GL period
// (@RangeForm -1) skips: the pass, the movement and the roll.
const QString kSimulated = QStringLiteral("IF @RangeForm >= 0 ");
QString RangePairPass(bool endKeysOnly)
{
    const QString& collapsed = endKeysOnly ? kCollapsedEndKeys : kCollapsed;
    // With the end period's lines for their keys only, only @RangeForm 0
    // leaves lines to the per-period grouping: with 1 or 2 it is skipped
    // (it would read none; PostgreSQL still made its table, ~1.7 ms).
    const QString perPeriod = endKeysOnly ? QStringLiteral("IF @RangeForm = 0 ") : kSimulated;
    return kSimulated + QStringLiteral("DROP TABLE #T_VPair\n") + kSimulated +
           RangePairSelect(QStringLiteral("MIN(H.PeriodID)"), QStringLiteral("#T_VPair"), collapsed,
                           QStringLiteral("L.ItAcctID"), endKeysOnly ? kEndKeySums : kUnpostedSums) +
           kSimulated + QStringLiteral("IF OBJECT_ID('tempdb..#T_VPairRange') IS NOT NULL DROP TABLE #T_VPairRange\n") +
           perPeriod +
           RangePairSelect(QStringLiteral("H.PeriodID"), QStringLiteral("#T_VPairRange"), QStringLiteral("NOT ") + collapsed,
                           QStringLiteral("H.PeriodID, L.ItAcctID")) +
           perPeriod +
           QStringLiteral("INSERT INTO #T_VPair (PeriodID, AcctID, CurrCode, Mixed, DebitQty, Debit, DebitFC, CreditQty, Credit, "
                          "CreditFC)\nSELECT PeriodID, AcctID, CurrCode, Mixed, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC "
                          "FROM #T_VPairRange\n") +
           perPeriod + QStringLiteral("DROP TABLE #T_VPairRange");
}

// A voucher head H that counts for the ledger's voucher numbers: in the
// range, with a number, posted or moving (unposted from the current GL
// period on, with "包含未登帐凭证").
const QString kCounts = QStringLiteral(
    "H.PeriodID >= @BeginPeriod AND H.DocNum IS NOT NULL AND (H.DueTag = 1 OR (H.PeriodID >= @GLNowPeriodID @DueWhere))");

// 1 when the voucher number H.DocNum is one to nine ASCII digits, else 0:
// its length taken once (a simple CASE), then each of its characters tested
// (on PostgreSQL every LEN is three functions, and the tests of a searched
// CASE repeated it per character). A character's code c is a digit's (48
// to 57) exactly when |2c - 105| <= 9: one test of c, where BETWEEN is two
// on PostgreSQL, each taking the character again (the facts' 50 000 heads:
// ~47 -> ~41 ms).
QString DigitsOnly()
{
    QString s = QStringLiteral("(CASE LEN(H.DocNum)");
    QString digits;
    for (int n = 1; n <= 9; ++n) {
        digits += (n > 1 ? QStringLiteral(" AND ") : QString()) +
                  QStringLiteral("ABS(2 * UNICODE(SUBSTRING(H.DocNum, %1, 1)) - 105) <= 9").arg(n);
        s += QStringLiteral("\n        WHEN %1 THEN CASE WHEN %2 THEN 1 ELSE 0 END").arg(n).arg(digits);
    }
    return s + QStringLiteral("\n        ELSE 0 END)");
}

// The step of the line pass's grouping key (GroupKey in
// GL_cmLinePass.sql): period * step + word + 1, taken apart by / and %.
const QString kKeyStep = QStringLiteral("CAST(2147483648 AS bigint)");

// The six movement sums of the line pass's groups (L the lines), unrounded.
// Every group has lines, so the sum of the values present (0 when none is)
// is the sum with a missing value as 0: the sums skip the NULLs instead of
// adding zeros for them, and a quantity counts on the side whose amount is
// not 0, the amount compared only for a line with a quantity (most have
// none). PostgreSQL, 500 000 lines: 0.51 -> 0.46 s.
const QString kLineSums = QStringLiteral(
    "ISNULL(SUM(CASE WHEN L.Qty IS NOT NULL AND L.ItDebit <> 0 THEN L.Qty END), 0) AS DebitQty,\n"
    "        ISNULL(SUM(L.ItDebit), 0) AS Debit, ISNULL(SUM(L.ItDebitFC), 0) AS DebitFC,\n"
    "        ISNULL(SUM(CASE WHEN L.Qty IS NOT NULL AND L.ItCredit <> 0 THEN L.Qty END), 0) AS CreditQty,\n"
    "        ISNULL(SUM(L.ItCredit), 0) AS Credit, ISNULL(SUM(L.ItCreditFC), 0) AS CreditFC");

// The pass and the roll for the general ledger (one group and row per
// period) or, with collapse, for RangeParams (totals as there). keyIndex
// as GLBalanceBatches::WorkingRollPeriods: the general ledger's batch 3
// reads #TGLTempPost whole (StoredRows) and drops it, so its line pass
// leaves the key index out (PostgreSQL, 16 800 rows: 5-7 ms a load).
Params WithPairPass(const QString& pairPass, const Conditions& c, bool collapse = false, bool totals = false,
                    bool keyIndex = true, bool endKeysOnly = false)
{
    // The pass, the roll and the movement go in first: their texts hold
    // @BeginPeriod, @EndPeriod and @DueWhere. With the end period's lines
    // for their keys only, the mixed read takes them into the one group of
    // each account and currency with the earlier lines (all collapsed with
    // @RangeForm 2) and leaves their amounts out as the pass does.
    return {{QStringLiteral("@RangeTest"), collapse ? RangeTest(totals, !c.dueTag) : QString()},
            {QStringLiteral("@Simulated"), collapse ? kSimulated : QString()},
            {QStringLiteral("@MixedPeriod"), collapse ? QStringLiteral("MIN(H.PeriodID)") : QStringLiteral("H.PeriodID")},
            {QStringLiteral("@MixedMatch"),
             endKeysOnly ? QStringLiteral("(@RangeForm = 1 OR @RangeForm = 2 OR M.PeriodID = H.PeriodID) AND")
             : collapse  ? QStringLiteral("(@RangeForm = 1 OR M.PeriodID = H.PeriodID OR (@RangeForm = 2 AND H.PeriodID < "
                                          "@BeginPeriod AND M.PeriodID < @BeginPeriod)) AND")
                         : QStringLiteral("M.PeriodID = H.PeriodID AND")},
            {QStringLiteral("@MixedGroup"), endKeysOnly ? kRangeGroupEndKeys : collapse ? kRangeGroup : QStringLiteral("H.PeriodID")},
            {QStringLiteral("@PairPass"), pairPass},
            {QStringLiteral("@LineSums"), kLineSums},
            {QStringLiteral("@KeyStep"), kKeyStep},
            {QStringLiteral("@Counts"), kCounts},
            {QStringLiteral("@DigitsOnly"), DigitsOnly()},
            {QStringLiteral("@PeriodRoll"), GLBalanceBatches::WorkingRollPeriods(RollSteps(c), collapse, keyIndex)},
            {QStringLiteral("@UnpostedMovement"),
             endKeysOnly ? kEndKeySums + u'\n' + kUnpostedLines : kUnpostedMovement},
            {QStringLiteral("@BeginPeriod"), Num(c.beginPeriodID)},
            {QStringLiteral("@EndPeriod"), Num(c.endPeriodID)},
            {QStringLiteral("@DueWhere"), DueWhere(c)}};
}

} // namespace

Params DueTagParams(const Conditions& c) { return WithPairPass(kPairPass, c); }

Params RangeParams(const Conditions& c, bool totals, bool endKeysOnly)
{
    // Only a one-period range can take the end period's lines with the
    // earlier ones; without unposted vouchers no line is read at all.
    const bool keysOnly = endKeysOnly && c.beginPeriodID == c.endPeriodID && c.dueTag;
    return WithPairPass(RangePairPass(keysOnly), c, true, totals, true, keysOnly);
}

namespace {

// The most periods the line pass groups one by one; a longer range is
// grouped in one.
constexpr int kPeriodGroupings = 24;

bool GroupsByPeriod(const Conditions& c)
{
    return c.endPeriodID >= c.beginPeriodID && c.endPeriodID - c.beginPeriodID < kPeriodGroupings;
}

// The groups of the keyed moving vouchers' lines (GL_cmLinePass.sql): for
// a range of at most kPeriodGroupings periods one grouping per period of
// the range and one for the moving periods before it, their UNION ALL, so
// that each sorts the lines of one period (SQLite, 500 000 lines of 12
// periods: one sort of all spills to its temporary file and takes ~80 ms
// more than twelve that fit in memory). A key is one period and word, so
// each group is the same as in one grouping of all the lines. Each finds
// its heads by one equality or range on MovingPeriod (the period of a
// moving head): PostgreSQL, without statistics on the heads, then expects
// a share of them and groups by hash (with the single form's three tests
// it expected one head and sorted each grouping, ~80 ms more).
QString MovingGroups(const Conditions& c)
{
    const auto grouping = [](const QString& heads) {
        return QStringLiteral("SELECT D.GroupKey, L.ItAcctID AS AcctID, MIN(D.WholeNum) AS MinDocNum, "
                              "MAX(D.WholeNum) AS MaxDocNum,\n        @LineSums\n"
                              "    FROM #TGLBalanceNUMHead D CROSS JOIN T0210120 L\n"
                              "    WHERE L.DocEntry = D.DocEntry AND %1 AND D.GroupKey IS NOT NULL\n"
                              "    GROUP BY L.ItAcctID, D.GroupKey")
            .arg(heads);
    };
    if (!GroupsByPeriod(c))
        return grouping(QStringLiteral("D.Moves = 1"));
    // A grouping whose periods hold no moving head reads none (a test of
    // the batch's values, made once: on PostgreSQL the planner drops it).
    QString s = grouping(QStringLiteral("@Moving > 0 AND @GLNowPeriodID < %1 AND D.MovingPeriod >= @GLNowPeriodID "
                                        "AND D.MovingPeriod < %1")
                             .arg(c.beginPeriodID));
    for (int p = c.beginPeriodID; p <= c.endPeriodID; ++p)
        s += QStringLiteral("\n    UNION ALL ") +
             grouping(QStringLiteral("@Moving > 0 AND @GLNowPeriodID <= %1 AND D.MovingPeriod = %1").arg(p));
    return s;
}

// One grouping of the lines L of the vouchers H that `heads` keeps (and
// the lines `lines` keeps), read from the voucher tables (TableGroups,
// PostedTableGroups): by account, period and `group`, its key and whole
// numbers as given, followed by the sums `sums` (none when empty).
QString TableGrouping(const QString& key, const QString& whole, const QString& heads, const QString& group,
                      const QString& sums, const QString& lines)
{
    return QStringLiteral("SELECT %1 AS GroupKey, L.ItAcctID AS AcctID, MIN(%2) AS MinDocNum, MAX(%2) AS MaxDocNum%5\n"
                          "    FROM T0210100 H CROSS JOIN T0210120 L\n"
                          "    WHERE L.DocEntry = H.DocEntry AND ISNULL(H.DocStatus, '') <> 'CA'\n"
                          "        AND H.PeriodID BETWEEN 0 AND 1073741823 AND %3 %6\n"
                          "    GROUP BY L.ItAcctID, H.PeriodID%4")
        .arg(key, whole, heads, group, sums.isEmpty() ? QString() : QStringLiteral(",\n        ") + sums, lines);
}

// The two groupings of TableGroups and PostedTableGroups for the heads
// `heads` keeps: those that count with a word by period and word, then,
// only when `noWord` is 1, those that count without a word by period; with
// the sums `sums` (none when empty).
QString TableGroupings(const QString& heads, const QString& counts, const QString& noWord, const QString& sums,
                       const QString& lines = QString())
{
    return TableGrouping(QStringLiteral("CAST(H.PeriodID AS bigint) * @KeyStep + H.NumCa + 1"),
                         QStringLiteral("CAST(H.DocNum AS int)"),
                         heads + QStringLiteral(" AND %1 AND H.NumCa BETWEEN 0 AND 2147483646 AND @DigitsOnly <> 0").arg(counts),
                         QStringLiteral(", H.NumCa"), sums, lines) +
           QStringLiteral("\n    UNION ALL ") +
           TableGrouping(QStringLiteral("CAST(H.PeriodID AS bigint) * @KeyStep"),
                         QStringLiteral("CASE WHEN %1 THEN CAST(H.DocNum AS int) END").arg(counts),
                         heads + QStringLiteral(" AND %1 = 1 AND NOT (%2 AND H.NumCa IS NOT NULL) "
                                                "AND NOT (%2 AND @DigitsOnly = 0)").arg(noWord, counts),
                         QString(), sums, lines);
}

// The groups of the keyed moving vouchers' lines on PostgreSQL
// (GL_cmLinePass.sql's PostgreSQL block): read from the voucher tables, not
// from the session's heads, so that the join and the grouping run with
// parallel workers (a plan that reads a session table runs serially: 12
// groupings of 4 167 heads x 10 lines each by key, 0.53 s; this 0.43 s).
// The same groups as MovingGroups: the heads that count with a word
// (whole numbers only, the digits tested once per head, written "<> 0" so
// that the planner keeps its estimate of the heads) by period and word,
// then, only when a moving head's key holds no word (@NoWord), the others
// by period, without the heads the key-less grouping takes (odd numbers,
// periods or words outside the key's range). Every column of a grouping
// is a column of the tables: PostgreSQL estimates a grouping on an
// expression from every column in it (the voucher number's 50 000 values)
// and then sorts, serially, instead of aggregating by hash in each worker.
QString TableGroups(const QString& sums, const QString& lines = QString())
{
    return TableGroupings(QStringLiteral("H.DueTag = 0 AND H.PeriodID >= @GLNowPeriodID AND H.PeriodID <= @EndPeriod "
                                         "@DueWhere AND @Moving > 0"),
                          QStringLiteral("(@Counts)"), QStringLiteral("@NoWord"), sums, lines);
}

// The sums of TableGroups on PostgreSQL: the six of kLineSums and the
// count of lines with a quantity (QtyLines); without the quantities
// (kLineSumsWithoutQty) the two quantity sums are 0 and only the count is
// taken. A quantity sum's partial state is made for every group even when
// no line has a quantity, and the serial finalize of the parallel grouping
// deserializes and combines each (1 M lines, 50 400 partial groups: two of
// six numeric sums ~30 ms of ~300). COUNT skips NULLs and keeps a whole
// number. A group whose lines have no quantity has the sums 0 either way
// (ISNULL of a sum of no value); the groups that have one get their sums
// from kQtySums over those lines only (GL_cmLinePass.sql).
const QString kQtyLines = QStringLiteral(",\n        COUNT(L.Qty) AS QtyLines");
const QString kLineSumsWithoutQty = QStringLiteral(
    "CAST(0 AS numeric(38,6)) AS DebitQty,\n"
    "        ISNULL(SUM(L.ItDebit), 0) AS Debit, ISNULL(SUM(L.ItDebitFC), 0) AS DebitFC,\n"
    "        CAST(0 AS numeric(38,6)) AS CreditQty,\n"
    "        ISNULL(SUM(L.ItCredit), 0) AS Credit, ISNULL(SUM(L.ItCreditFC), 0) AS CreditFC") + kQtyLines;
const QString kQtySums = QStringLiteral(
    "ISNULL(SUM(CASE WHEN L.ItDebit <> 0 THEN L.Qty END), 0) AS DebitQty,\n"
    "        ISNULL(SUM(CASE WHEN L.ItCredit <> 0 THEN L.Qty END), 0) AS CreditQty");

// The columns of #TGLLineGroup (GL_cmLinePass.sql) from a grouping G of the
// line pass (MovingGroups, TableGroups): the period and the word taken back
// out of the key, no odd number, the voucher numbers' range and the six
// sums. One text for every form of the pass (SQLite's one grouping and
// PostgreSQL's two, with and without the quantity sums), which add their
// own columns after it.
const QString kLineGroups = QStringLiteral(
    "SELECT CAST(G.GroupKey / @KeyStep AS int) AS PeriodID, G.AcctID,\n"
    "        CASE WHEN G.GroupKey % @KeyStep = 0 THEN NULL ELSE CAST(G.GroupKey % @KeyStep - 1 AS int) END AS NumCa,\n"
    "        CAST(NULL AS nvarchar(30)) AS OddNum, G.MinDocNum, G.MaxDocNum, G.DebitQty, G.Debit, G.DebitFC, "
    "G.CreditQty,\n        G.Credit, G.CreditFC");

// The moving heads found by their period for the groupings per period,
// once there are any.
QString PeriodIndex(const Conditions& c)
{
    return GroupsByPeriod(c) ? QStringLiteral("IF @Moving > 0 CREATE INDEX IX_TGLBalanceNUMHeadPeriod ON "
                                              "#TGLBalanceNUMHead (MovingPeriod)")
                             : QString();
}

// The heads the ledger reads (GL_cmLinePass.sql), as #TGLBalanceNUMHead
// keeps them and as the facts on PostgreSQL read them (HeadFacts): the
// vouchers that are not cancelled, up to EndPeriod, from the earlier of
// BeginPeriod and the current GL period (that bound, stated, lets SQLite
// read the heads of those periods from the period index instead of every
// head: 0.26 -> 0.17 s for 50 000 of 100 000 heads), that move or count.
// A head moves when it is unposted from the current GL period on
// (DueWhere). The period bounds are tested first: PostgreSQL keeps the
// written order of tests of one cost, and a head outside the periods then
// skips the status test (a comparison under the case-blind rule; the
// facts' scan of 100 000 heads, half of them in the range: ~2.5 ms). Its
// key: the period and the word it counts with in one whole number, period
// * 2^31 + word + 1 (+ 0 for no word); none when its period or word lies
// outside the key's range.
const QString kHeadsWhere = QStringLiteral(
    "H.PeriodID <= @EndPeriod\n"
    "    AND H.PeriodID >= CASE WHEN @BeginPeriod < @GLNowPeriodID THEN @BeginPeriod ELSE @GLNowPeriodID END\n"
    "    AND ISNULL(H.DocStatus, '') <> 'CA' AND ((H.DueTag = 0 AND H.PeriodID >= @GLNowPeriodID @DueWhere) OR (@Counts))");
const QString kHeadMoves = QStringLiteral("H.DueTag = 0 AND H.PeriodID >= @GLNowPeriodID @DueWhere");
const QString kHeadKey = QStringLiteral(
    "CASE WHEN H.PeriodID BETWEEN 0 AND 1073741823 THEN CASE WHEN NOT (@Counts) OR H.NumCa IS NULL THEN "
    "CAST(H.PeriodID AS bigint) * @KeyStep\n"
    "        WHEN H.NumCa BETWEEN 0 AND 2147483646 THEN CAST(H.PeriodID AS bigint) * @KeyStep + H.NumCa + 1 END END");

// The statements that make #TGLBalanceNUMHead, each behind `guard`. The
// SELECT makes the table it fills (its texts are casts to their size): on
// PostgreSQL one CREATE TABLE ... AS, which reads the heads with parallel
// workers and writes no index entry per row. A counting head keeps its word
// and number: the number as a whole number where it is one (DigitsOnly,
// tested once per voucher) or else as written (OddNum, and then no key),
// so the lines of the others fall into one group per period and account
// with no number. The heads are found by voucher (batch 2's reads from the
// account index): the index is built once the rows are in, not kept up as
// each is written (without it PostgreSQL's closed load took 2.8 s instead
// of 1.0 s).
QString MakeHeads(const QString& guard)
{
    return guard + QStringLiteral("SELECT H.DocEntry AS DocEntry, H.PeriodID AS PeriodID,\n"
                                  "    CASE WHEN %1 THEN 1 ELSE 0 END AS Moves,\n"
                                  "    CASE WHEN %1 THEN H.PeriodID END AS MovingPeriod,\n"
                                  "    CASE WHEN @Counts THEN H.NumCa END AS NumCa,\n"
                                  "    CAST(CASE WHEN @Counts THEN H.DocNum END AS nvarchar(30)) AS DocNum,\n"
                                  "    CASE WHEN @Counts AND @DigitsOnly = 1 THEN CAST(H.DocNum AS int) END AS WholeNum,\n"
                                  "    CAST(NULL AS nvarchar(30)) AS OddNum,\n    %2 AS GroupKey\n"
                                  "INTO #TGLBalanceNUMHead\nFROM T0210100 H\nWHERE %3\n")
                        .arg(kHeadMoves, kHeadKey, kHeadsWhere) +
           guard +
           QStringLiteral("UPDATE #TGLBalanceNUMHead SET OddNum = DocNum, GroupKey = NULL WHERE WholeNum IS NULL AND "
                          "DocNum IS NOT NULL\n") +
           guard + QStringLiteral("CREATE INDEX IX_TGLBalanceNUMHead ON #TGLBalanceNUMHead (DocEntry)");
}

// The heads' Moves and GroupKey read from the voucher heads (PostgreSQL's
// facts, GL_cmLinePass.sql): the rows MakeHeads keeps, the key NULL where
// MakeHeads' UPDATE makes it so (a counting number that is not a whole
// one), so the facts are those of the heads table.
QString HeadFacts()
{
    return QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END AS Moves,\n"
                          "        CASE WHEN @Counts AND @DigitsOnly <> 1 THEN NULL ELSE %2 END AS GroupKey\n"
                          "    FROM T0210100 H\n    WHERE %3")
        .arg(kHeadMoves, kHeadKey, kHeadsWhere);
}

} // namespace

Params LinePassParams(const Conditions& c)
{
    const QString pass = BookBatch::Fill(Template(QStringLiteral("ledgerbooks/GL_cmLinePass.sql")),
                                         {{QStringLiteral("@LineGroups"), kLineGroups},
                                          {QStringLiteral("@MovingGroups"), MovingGroups(c)},
                                          // Before @TableGroups, whose name begins this one's.
                                          {QStringLiteral("@TableGroupsWithoutQty"), TableGroups(kLineSumsWithoutQty)},
                                          {QStringLiteral("@QtyTableGroups"),
                                           TableGroups(kQtySums, QStringLiteral("AND L.Qty IS NOT NULL"))},
                                          {QStringLiteral("@TableGroups"), TableGroups(kLineSums + kQtyLines)},
                                          {QStringLiteral("@PeriodIndex"), PeriodIndex(c)},
                                          {QStringLiteral("@MakeHeads"), MakeHeads(QString())},
                                          {QStringLiteral("@NeededHeads"), MakeHeads(QStringLiteral("IF @NeedHeads = 1 "))},
                                          {QStringLiteral("@HeadFacts"), HeadFacts()},
                                          {QStringLiteral("@MixedNeedsHeads"),
                                           AllCurrencies(c) ? QString()
                                                            : QStringLiteral("OR EXISTS (SELECT 1 FROM #TGLAcctCur "
                                                                             "WHERE Mixed = 1)")}});
    return WithPairPass(pass, c, false, false, false);
}

namespace {

// The stored rows of the range with the columns of #TGLBalancePost: the
// closed periods from T0211007 (to LastClosed), the open ones from the
// simulated posting's #TGLTempPost, and with OpenStored (GL_PeriodRows.sql)
// the current GL period's rows from T0211007 with the closing the roll
// gives them (opening + debit - credit, each value rounded once; the
// roll's @RollStored copy): a SELECT each, each joined to the chart as TA
// for @AcctWhere. Without the chart (chart false, for a reader that keeps
// only the rows of accounts in #TGLAncestor, which lists chart accounts
// only, and an empty @AcctWhere) the join would keep the same rows: it is
// left out, so no row probes the chart (on PostgreSQL a nested loop of one
// index probe per row, the session table being unanalysed).
QStringList StoredRows(bool chart = true)
{
    static const QString head = QStringLiteral(
        "P.PeriodID, P.AcctID, 0 AS DataType, P.CurrCode, P.InitBalanceQty, P.InitBalance, P.InitBalanceFC, P.DebitQty, "
        "P.Debit, P.DebitFC, P.CreditQty, P.Credit, P.CreditFC, P.YearDebitQty, P.YearDebit, P.YearDebitFC, "
        "P.YearCreditQty, P.YearCredit, P.YearCreditFC, ");
    static const QString cols = head + QStringLiteral("P.BalanceQty, P.Balance, P.BalanceFC");
    static const QString rolled = [] {
        QStringList closing;
        for (const char* side : {"Qty", "", "FC"})
            closing << QStringLiteral("ROUND(ISNULL(P.InitBalance%1, 0) + ISNULL(P.Debit%1, 0) - ISNULL(P.Credit%1, 0), 6) "
                                      "AS Balance%1")
                           .arg(QLatin1String(side));
        return head + closing.join(QStringLiteral(", "));
    }();
    const QString join = chart ? QStringLiteral(" INNER JOIN T0102010 TA ON TA.AcctID = P.AcctID") : QString();
    return {QStringLiteral("SELECT %1\nFROM T0211007 P%2\n"
                           "WHERE P.DataType = 0 AND P.PeriodID >= @BeginPeriod AND P.PeriodID <= @LastClosed "
                           "@CurrRows @AcctWhere\n").arg(cols, join),
            QStringLiteral("SELECT %1\nFROM #TGLTempPost P%2\n"
                           "WHERE P.PeriodID > @LastClosed AND P.PeriodID >= @BeginPeriod AND P.PeriodID <= @EndPeriod "
                           "@CurrRows @AcctWhere\n").arg(cols, join),
            QStringLiteral("SELECT %1\nFROM T0211007 P%2\n"
                           "WHERE @OpenStored = 1 AND P.DataType = 0 AND P.PeriodID = @GLNowPeriodID "
                           "AND P.PeriodID >= @BeginPeriod @CurrRows @AcctWhere\n").arg(rolled, join)};
}

// The stored rows into #TGLBalancePost, one INSERT per part, each run only
// when its periods meet the range: a range of open periods reads no closed
// one and skips T0211007 (SQLite planned that read from the chart, ~7 ms
// for no row), a closed range skips the simulated posting's rows.
QString PostingRows()
{
    static const QString guards[] = {QStringLiteral("IF @LastClosed >= @BeginPeriod\n"),
                                     QStringLiteral("IF @LastClosed < @EndPeriod\n"),
                                     QStringLiteral("IF @OpenStored = 1\n")};
    QString s;
    int i = 0;
    for (const QString& rows : StoredRows())
        s += guards[i++] + QStringLiteral("INSERT INTO #TGLBalancePost (PeriodID, AcctID, DataType, CurrCode, InitBalanceQty, InitBalance, "
                            "InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, "
                            "YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC)\n") +
             rows;
    return s;
}

// The eighteen values of a balance row, each rounded to six places: of B's
// row (sums false) or summed over B's rows (sums true). The roll-ups list
// them in this order after AcctID, PeriodID and CurrCode.
QString RoundedValues(bool sums)
{
    static const char* const names[] = {"InitBalanceQty", "InitBalance", "InitBalanceFC", "DebitQty", "Debit",
                                        "DebitFC", "CreditQty", "Credit", "CreditFC", "YearDebitQty", "YearDebit",
                                        "YearDebitFC", "YearCreditQty", "YearCredit", "YearCreditFC", "BalanceQty",
                                        "Balance", "BalanceFC"};
    QStringList out;
    for (const char* name : names)
        out << (sums ? QStringLiteral("ROUND(SUM(B.%1), 6)") : QStringLiteral("ROUND(B.%1, 6)")).arg(QLatin1String(name));
    return out.join(QStringLiteral(", "));
}

// The period rows' template with the posting rows, the posting-row step and
// the chosen roll-up (GL_PeriodGrid.sql or GL_RangeRows.sql) in it, then
// the mode's and the columns' placeholders.
QString PostingRowsText(const QString& postingRows, const QString& postRowsStep, const QString& rollUp, Params columns)
{
    Params mode{{QStringLiteral("@PostingRows"), postingRows},
                {QStringLiteral("@PostRowsStep"), postRowsStep},
                {QStringLiteral("@RollUp"), rollUp},
                {QStringLiteral("@Ancestors"), KeptAncestors()},
                {QStringLiteral("@RoundedSums"), RoundedValues(true)},
                {QStringLiteral("@RoundedValues"), RoundedValues(false)}};
    mode.append(std::move(columns));
    return BookBatch::Fill(Template(QStringLiteral("ledgerbooks/GL_PeriodRows.sql")), mode);
}

QString ColumnNames(const QStringList& names)
{
    QString cols;
    for (const QString& col : names)
        cols += QStringLiteral(", ") + col;
    return cols;
}

} // namespace

QString PeriodRowsText(const Conditions& c, const QStringList& extraColumns, const QString& postRowsStep)
{
    const bool all = AllCurrencies(c);
    QString sums, values, rounded;
    for (const QString& col : extraColumns) {
        sums += QStringLiteral(", ROUND(SUM(B.%1), 6)").arg(col);
        values += QStringLiteral(", B.") + col;
        rounded += QStringLiteral(", ROUND(B.%1, 6)").arg(col);
    }
    return PostingRowsText(
        PostingRows(), postRowsStep, Template(QStringLiteral("ledgerbooks/GL_PeriodGrid.sql")),
        {{QStringLiteral("@ExtraCols"), ColumnNames(extraColumns)},
         {QStringLiteral("@ExtraSums"), sums},
         {QStringLiteral("@ExtraValues"), values},
         {QStringLiteral("@ExtraRounded"), rounded},
         {QStringLiteral("@CurrRows"), all ? QString() : QStringLiteral("AND P.CurrCode = '@CurrCode'")},
         {QStringLiteral("@LeafCurr"), all ? QString() : QStringLiteral("AND TA.CurrCode = '@CurrCode'")},
         {QStringLiteral("@Accounts"), all ? QStringLiteral("(SELECT AcctID FROM T0102010)")
                                           : QStringLiteral("(SELECT DISTINCT AcctID FROM #TGLAcctBalance)")}});
}

QString RangeRowsText(const Conditions& c, const QList<ExtraColumn>& extraColumns, const QString& postRowsStep)
{
    const bool all = AllCurrencies(c);
    QStringList names;
    QString leafValues, openingSums, moveSums, rangeSums, exactSums, countCols, countZeros, extraTypes;
    for (const ExtraColumn& col : extraColumns) {
        names << col.name;
        extraTypes += QStringLiteral(", %1 %2 NULL").arg(col.name, col.type);
        leafValues += (col.opening ? QStringLiteral(", F.%1") : QStringLiteral(", M.%1")).arg(col.name);
        (col.opening ? openingSums : moveSums) += QStringLiteral(", SUM(B.%1) AS %1").arg(col.name);
        rangeSums += col.opening ? QStringLiteral(", ROUND(SUM(B.%1), 6)").arg(col.name)
                                 : QStringLiteral(", ISNULL(SUM(B.%1), 0)").arg(col.name);
        exactSums += col.opening ? QStringLiteral(", SUM(B.%1)").arg(col.name)
                                 : QStringLiteral(", ISNULL(SUM(B.%1), 0)").arg(col.name);
        if (!col.opening) {
            countCols += QStringLiteral(", ") + col.name;
            countZeros += QStringLiteral(", 0");
        }
    }
    // With one currency the grid lists only the accounts with rows, the
    // leaf accounts of the currency among them even without a posting row:
    // each ancestor of such a leaf not listed by the rows gets an empty row
    // (sums NULL, counts 0). For all currencies it lists every account of
    // the chart.
    const QString leafRows =
        all ? QString()
            : QStringLiteral("IF @FirstPeriod IS NOT NULL INSERT INTO #TGLAcctRange (PeriodID, AcctID, CurrCode%1)\n"
                             "SELECT 0, X.AncestorID, '@CurrCode'%2 FROM T0102010 TA INNER JOIN #TGLAncestor X ON X.AcctID = TA.AcctID\n"
                             "WHERE TA.IsNode = 1 @LeafCurr\n"
                             "AND NOT EXISTS (SELECT 1 FROM #TGLAcctRange R WHERE R.AcctID = X.AncestorID)\n"
                             "GROUP BY X.AncestorID\n")
                  .arg(countCols, countZeros);
    const QString allAccounts =
        all ? QStringLiteral("IF @FirstPeriod IS NOT NULL INSERT INTO #TGLAcctRange (PeriodID, AcctID, CurrCode)\n"
                             "SELECT 0, TA.AcctID, '@CurrCode' FROM T0102010 TA\n"
                             "WHERE NOT EXISTS (SELECT 1 FROM #TGLAcctRange R WHERE R.AcctID = TA.AcctID)\n")
            : QString();
    // Without a step the stored rows are collapsed as they are read (one
    // statement over both tables; #TGLBalancePost stays empty).
    const bool direct = postRowsStep.trimmed().isEmpty();
    const QStringList stored = StoredRows(!c.acctWhere.trimmed().isEmpty());
    const QString onePeriod = QStringLiteral("SELECT 0, B.AcctID, '@CurrCode',\n    %2\n"
                                             "FROM %1 B\nWHERE B.PeriodID = @FirstPeriod\n"
                                             "GROUP BY B.AcctID HAVING EXISTS (SELECT 1 FROM #TGLAncestor X WHERE X.AcctID = B.AcctID)\n");
    // A range of one period in a chart with levels: each account's rows of
    // the period summed (over the currencies), then rolled up. With one
    // currency an account has one row of the period (the key of T0211007 and
    // of the roll's rows), so the grouping per account reduces nothing; on
    // PostgreSQL, where the sums are exact (a sum of the accounts' sums is
    // the sum of their rows), the rows are rolled up as they are (the daily
    // report's period of 1 400 accounts: ~3 ms of a 13 ms statement).
    // SQLite, summing doubles, keeps the order of its additions.
    static const QString perAccount = QStringLiteral(
        "FROM (SELECT B.AcctID, SUM(B.InitBalanceQty) AS InitBalanceQty, SUM(B.InitBalance) AS InitBalance,\n"
        "        SUM(B.InitBalanceFC) AS InitBalanceFC, SUM(B.DebitQty) AS DebitQty, SUM(B.Debit) AS Debit, SUM(B.DebitFC) AS DebitFC,\n"
        "        SUM(B.CreditQty) AS CreditQty, SUM(B.Credit) AS Credit, SUM(B.CreditFC) AS CreditFC,\n"
        "        SUM(B.YearDebitQty) AS YearDebitQty, SUM(B.YearDebit) AS YearDebit, SUM(B.YearDebitFC) AS YearDebitFC,\n"
        "        SUM(B.YearCreditQty) AS YearCreditQty, SUM(B.YearCredit) AS YearCredit, SUM(B.YearCreditFC) AS YearCreditFC,\n"
        "        SUM(B.BalanceQty) AS BalanceQty, SUM(B.Balance) AS Balance, SUM(B.BalanceFC) AS BalanceFC @MoveSums @OpeningSums\n"
        "    FROM @RangeSource B WHERE B.PeriodID = @FirstPeriod\n"
        "    GROUP BY B.AcctID) B\n"
        "INNER JOIN #TGLAncestor X ON X.AcctID = B.AcctID\n");
    // Each account's values summed, the eighteen then the table's columns
    // (AccountSums). SQLite sums doubles: each sum is rounded to six places
    // once. On PostgreSQL a sum of numeric(19,6) values is exact with six
    // places, and the numeric(19,6) columns of #TGLAcctRange (those of
    // #TGLBalancePost; the openings a table adds are numeric(19,6) too) keep
    // what they are given rounded to six places as ROUND rounds it (half away
    // from zero, and the same overflow error), so the sums are stored as they
    // are: no ROUND call per value (18 a group: 90 000 for 5 000 accounts).
    const QString rounded = RoundedValues(true);
    const QString exact = QString(rounded)
                              .replace(QStringLiteral("ROUND(SUM("), QStringLiteral("SUM("))
                              .replace(QStringLiteral("), 6)"), QStringLiteral(")"));
    const QString sums = QStringLiteral("\n--#IF POSTGRESQL\n") + exact + exactSums + QStringLiteral("\n--#ELSE\n") +
                         rounded + rangeSums + QStringLiteral("\n--#ENDIF\n");
    // The current period's stored rows (StoredRows' third part) carry the
    // closing opening + debit - credit of each row; on PostgreSQL, where the
    // sums are exact, an account's closing is the same sum of its openings
    // and movements, so its rows' closings are not computed (3 values a row).
    // On SQLite the closing is that sum rounded once to six places, as every
    // other sum here: each stored value has at most six places, so the exact
    // closing of the rows is a multiple of 10^-6 whichever way it is added
    // up, and the doubles' error of a sum of them stays far below the half
    // unit that would move its rounding; the rows' own ROUND (3 a row, 45 000
    // for 15 000 rows: ~2.6 ms of a 14.4 ms statement) is not made.
    QString openExact = exact;
    QString openRounded = rounded;
    for (const char* side : {"Qty", "", "FC"}) {
        const QString closing = QStringLiteral("ISNULL(SUM(B.InitBalance%1), 0) + ISNULL(SUM(B.Debit%1), 0) - "
                                               "ISNULL(SUM(B.Credit%1), 0)")
                                    .arg(QLatin1String(side));
        openExact.replace(QStringLiteral("SUM(B.Balance%1)").arg(QLatin1String(side)), closing);
        openRounded.replace(QStringLiteral("SUM(B.Balance%1)").arg(QLatin1String(side)), closing);
    }
    const QString openSums = QStringLiteral("\n--#IF POSTGRESQL\n") + openExact + exactSums +
                             QStringLiteral("\n--#ELSE\n") + openRounded + rangeSums + QStringLiteral("\n--#ENDIF\n");
    // With one currency on PostgreSQL the period's rows are rolled up as
    // they are, and an ancestor whose group holds one row (a leaf account
    // that is no other account's ancestor, with its one row of the period)
    // takes that row's values without a grouping: the sum of one value is
    // that value (NULL for NULL), so the row gives what its group would.
    // The groups are told apart by their row count, not by a key of the
    // rows. Only the groups of more than one row are summed (the daily
    // report's period of 1 400 leaves under 100 parents: 100 groups of
    // numeric sums in place of 1 500).
    const QString groupedRows = QStringLiteral("SELECT 0, X.AncestorID, '@CurrCode',\n    @AccountSums\n") + perAccount +
                                QStringLiteral("GROUP BY X.AncestorID\n");
    QString nestedRows = groupedRows;
    if (!all && direct)
        nestedRows = QStringLiteral("SELECT 0, X.AncestorID, '@CurrCode',\n    @AccountSums\n--#IF POSTGRESQL\n"
                                    "FROM @RangeSource B INNER JOIN #TGLAncestor X ON X.AcctID = B.AcctID AND B.PeriodID = @FirstPeriod\n"
                                    "--#ELSE\n") +
                     perAccount + QStringLiteral("--#ENDIF\nGROUP BY X.AncestorID\n");
    else if (!all) {
        const QString join =
            QStringLiteral("FROM #TGLBalancePost B INNER JOIN #TGLAncestor X ON X.AcctID = B.AcctID AND B.PeriodID = @FirstPeriod\n");
        // The ancestors whose group has one row, or more; each test a NOT IN
        // (AncestorID is never NULL), which PostgreSQL hashes once however
        // few rows it expects of the session tables (as an IN it may join
        // them in a nested loop: 1 400 x 1 400 pairs, 120 ms).
        const auto groupsOf = [](const char* count) {
            return QStringLiteral("(SELECT X1.AncestorID FROM #TGLBalancePost B1 INNER JOIN #TGLAncestor X1 ON X1.AcctID = B1.AcctID\n"
                                  "    AND B1.PeriodID = @FirstPeriod GROUP BY X1.AncestorID HAVING COUNT(*) %1)\n")
                .arg(QLatin1String(count));
        };
        const QString exactAll = exact + exactSums;
        const QString rowValues = QString(exactAll).replace(QStringLiteral("SUM(B."), QStringLiteral("(B."));
        const QString sqliteSums = QString(groupedRows).replace(QStringLiteral("@AccountSums"), rounded + rangeSums);
        nestedRows = QStringLiteral("--#IF POSTGRESQL\nSELECT 0, X.AncestorID, '@CurrCode',\n    ") + rowValues +
                     QStringLiteral("\n") + join + QStringLiteral("WHERE X.AncestorID NOT IN ") + groupsOf("> 1") +
                     QStringLiteral("UNION ALL\nSELECT 0, X.AncestorID, '@CurrCode',\n    ") + exactAll +
                     QStringLiteral("\n") + join + QStringLiteral("WHERE X.AncestorID NOT IN ") + groupsOf("= 1") +
                     QStringLiteral("GROUP BY X.AncestorID\n--#ELSE\n") + sqliteSums + QStringLiteral("--#ENDIF\n");
    }
    QStringList onePeriodSums;
    if (direct) {
        for (qsizetype i = 0; i < stored.size(); ++i)
            onePeriodSums << onePeriod.arg(QStringLiteral("(") + stored[i] + QStringLiteral(")"), i == 2 ? openSums : sums);
    } else {
        onePeriodSums << onePeriod.arg(QStringLiteral("#TGLBalancePost"), sums);
    }
    return PostingRowsText(
        direct ? QString() : PostingRows(), postRowsStep, Template(QStringLiteral("ledgerbooks/GL_RangeRows.sql")),
        {{QStringLiteral("@NestedRows"), nestedRows},
         {QStringLiteral("@OnePeriodSums"), onePeriodSums.join(QStringLiteral("UNION ALL\n"))},
         {QStringLiteral("@RangeSource"),
          direct ? QStringLiteral("(") + stored.join(QStringLiteral("UNION ALL\n")) + QStringLiteral(")")
                 : QStringLiteral("#TGLBalancePost")},
         {QStringLiteral("@LeafRows"), leafRows},
         {QStringLiteral("@AllAccounts"), allAccounts},
         {QStringLiteral("@ExtraCols"), ColumnNames(names)},
         {QStringLiteral("@ExtraTypes"), extraTypes},
         {QStringLiteral("@LeafValues"), leafValues},
         {QStringLiteral("@OpeningSums"), openingSums},
         {QStringLiteral("@MoveSums"), moveSums},
         {QStringLiteral("@AccountSums"), sums},
         {QStringLiteral("@CurrRows"), all ? QString() : QStringLiteral("AND P.CurrCode = '@CurrCode'")},
         {QStringLiteral("@LeafCurr"), all ? QString() : QStringLiteral("AND TA.CurrCode = '@CurrCode'")}});
}


// The opening rows' periods: without a hide option every listed account
// has every period of the grid, so each account's first is the grid's
// first (the first period from BeginPeriod on, found once, not grouped
// per account); with one, the first period left to the account.
QString FirstRows(const Conditions& c)
{
    return c.beingTag || c.beingBalanceTag
               ? QStringLiteral("INNER JOIN (SELECT AcctID, MIN(PeriodID) AS FirstPeriod FROM #TGLAcctBalance_ALL GROUP BY AcctID) F\n"
                                "    ON F.AcctID = A.AcctID AND F.FirstPeriod = A.PeriodID")
               : QStringLiteral("WHERE A.PeriodID = (SELECT MIN(T.PeriodID) FROM T0102000 T WHERE T.PeriodID >= @BeginPeriod)");
}

namespace {

// The INSERTs of #TGLBalance's three row kinds from #TGLAcctBalance_ALL A
// (GL_cmLedger.sql), one text: kind 1 the opening (the Init balance, no
// movement, in the rows @FirstRows keeps), kind 3 the period's movement
// with batch 2's voucher numbers, kind 4 the year's movement (the Year
// columns), both with the closing balance. A balance is shown by the sign
// of its system-currency amount: a credit one positive with DC 'C', a zero
// or missing one 'E'; a zero amount is blank (NULL).
QString RowKinds()
{
    const auto balance = [](const QLatin1String p) {
        return QStringLiteral(
                   "    CASE WHEN ISNULL(A.%1BalanceQty, 0) = 0 THEN NULL WHEN A.%1Balance < 0 THEN 0 - A.%1BalanceQty "
                   "ELSE A.%1BalanceQty END,\n"
                   "    CASE WHEN A.%1Balance < 0 THEN 'C' WHEN ISNULL(A.%1Balance, 0) = 0 THEN 'E' ELSE 'D' END,\n"
                   "    CASE WHEN A.%1Balance = 0 THEN NULL WHEN A.%1Balance < 0 THEN 0 - A.%1Balance ELSE A.%1Balance END,\n"
                   "    CASE WHEN A.%1BalanceFC = 0 THEN NULL WHEN A.%1Balance < 0 THEN 0 - A.%1BalanceFC "
                   "ELSE A.%1BalanceFC END,\n")
            .arg(p);
    };
    const auto moves = [](const QLatin1String p) {
        QString s;
        for (const char* side : {"Debit", "Credit"})
            for (const char* part : {"Qty", "", "FC"})
                s += QStringLiteral("    CASE WHEN A.%1%2%3 = 0 THEN NULL ELSE A.%1%2%3 END,\n")
                         .arg(p, QLatin1String(side), QLatin1String(part));
        return s;
    };
    const auto kind = [](int dataType, const QString& docNum, const QString& values, const QString& from) {
        return QStringLiteral("INSERT INTO #TGLBalance (AcctID, PeriodID, CurrCode, DataType, IID, DocNumStr, DebitQty, "
                              "Debit, DebitFC, CreditQty, Credit,\n"
                              "    CreditFC, BalanceQty, DC, Balance, BalanceFC, FormatStr)\n"
                              "SELECT A.AcctID, A.PeriodID, A.CurrCode, %1, 0, %2,\n%3    @FormatStr\n"
                              "FROM #TGLAcctBalance_ALL A%4\n")
            .arg(dataType)
            .arg(docNum, values, from);
    };
    const QLatin1String none("");
    return kind(1, QStringLiteral("NULL"), QStringLiteral("    NULL, NULL, NULL, NULL, NULL, NULL,\n") +
                                               balance(QLatin1String("Init")),
                QStringLiteral("\n@FirstRows")) +
           kind(3, QStringLiteral("N.DocNumStr"), moves(none) + balance(none),
                QStringLiteral(" LEFT JOIN #TGLBalanceNUMText N ON N.AcctID = A.AcctID AND N.PeriodID = A.PeriodID")) +
           kind(4, QStringLiteral("NULL"), moves(QLatin1String("Year")) + balance(none), QString());
}

} // namespace

QString LedgerText(const Conditions& c)
{
    const Params mode{{QStringLiteral("@PeriodRows"), PeriodRowsText(c)},
                      // Before @FirstRows, which the kinds' text holds.
                      {QStringLiteral("@RowKinds"), RowKinds()},
                      {QStringLiteral("@FirstRows"), FirstRows(c)},
                      {QStringLiteral("@ResultTable"), InitDataText()}};
    return BookBatch::Fill(Template(QStringLiteral("ledgerbooks/GL_cmLedger.sql")), mode);
}

Params LedgerParams(const Conditions& c)
{
    return {{QStringLiteral("@CurrCode"), SqlText(RowCurrency(c))},
            {QStringLiteral("@DueTag"), QStringLiteral("1")},
            {QStringLiteral("@OnlyIsNode"), Flag(c.onlyIsNode)},
            {QStringLiteral("@OnlyIsNode"), Flag(c.onlyIsNode)},
            {QStringLiteral("@BeingTag"), Flag(c.beingTag)},
            {QStringLiteral("@BeingBalanceTag"), Flag(c.beingBalanceTag)},
            {QStringLiteral("@Frozen"), Flag(c.frozen)},
            {QStringLiteral("@AcctWhere"), c.acctWhere},
            {QStringLiteral("@BeginPeriod"), Num(c.beginPeriodID)},
            {QStringLiteral("@EndPeriod"), Num(c.endPeriodID)},
            {QStringLiteral("@BeginLevels"), Num(c.beginLevels)},
            {QStringLiteral("@EndLevels"), Num(c.endLevels)},
            {QStringLiteral("@BeginAcctType"), c.beginAcctType},
            {QStringLiteral("@BeginLevelCode"), c.beginLevelCode},
            {QStringLiteral("@EndAcctType"), c.endAcctType},
            {QStringLiteral("@EndLevelCode"), c.endLevelCode}};
}

namespace {

// The pieces of a row joined pairwise in place: round r joins each piece
// numbered 1 + k·2^r with the one 2^(r−1) after it; eight rounds join 256
// pieces (each at least two characters), always more than the 256 kept. A
// round runs only when some row has a piece it joins (more pieces than its
// step): a ledger of one word per row runs none (on PostgreSQL each round
// costs a pass over the pieces even when it joins nothing), and none when
// the rows' texts are written without pieces (@OnePiece).
QString JoinPieces()
{
    QString s = QStringLiteral("DECLARE @MaxPiece int\nIF @OnePiece = 0 SELECT @MaxPiece = MAX(PieceNo) FROM #TGLBalanceNUMPiece\n");
    for (int step = 1; step <= 128; step *= 2)
        s += QStringLiteral("IF @MaxPiece > %1 UPDATE A SET Piece = SUBSTRING(A.Piece + '、' + B.Piece, 1, 256) FROM #TGLBalanceNUMPiece A "
                            "INNER JOIN #TGLBalanceNUMPiece B ON B.ItAcctID = A.ItAcctID AND B.PeriodID = A.PeriodID "
                            "AND B.PieceNo = A.PieceNo + %1 WHERE (A.PieceNo - 1) % %2 = 0\n")
                 .arg(step)
                 .arg(2 * step);
    return s;
}

// The lines (or the groups, their account column given) of the accounts
// the condition keeps; without a condition every one (an account outside
// the chart has no ancestor row to count for), so no membership test runs
// per line or group.
QString AcctLines(const Conditions& c, const QString& account = QStringLiteral("L.ItAcctID"))
{
    return c.acctWhere.trimmed().isEmpty()
               ? QString()
               : QStringLiteral("AND %1 IN (SELECT TA.AcctID FROM T0102010 TA WHERE 1 = 1 @AcctWhere)").arg(account);
}

// With one currency, the lines of that currency on the accounts with
// several (Mixed in #TGLAcctCur), read again from those accounts' index
// entries (the accounts first: CROSS JOIN keeps SQLite's order): of the
// moving vouchers and of the posted ones with a key (the others' lines are
// tested per line as they are grouped). Only a voucher that counts has a
// number. It reads the heads: on PostgreSQL batch 1 makes them only when
// such an account exists (MixedNeedsHeads in LinePassParams).
QString MixedLines(const Conditions& c)
{
    if (AllCurrencies(c))
        return QString();
    return QStringLiteral(
        "IF EXISTS (SELECT 1 FROM #TGLAcctCur WHERE Mixed = 1)\n"
        "    INSERT INTO #TGLBalanceNUMDoc (ItAcctID, PeriodID, NumCa, MinDocNum, MaxDocNum, DocNum)\n"
        "    SELECT L.ItAcctID, D.PeriodID, D.NumCa, MIN(D.WholeNum), MAX(D.WholeNum), D.OddNum\n"
        "    FROM #TGLAcctCur M CROSS JOIN T0210120 L INNER JOIN #TGLBalanceNUMHead D ON D.DocEntry = L.DocEntry\n"
        "    WHERE M.Mixed = 1 AND L.ItAcctID = M.AcctID AND L.ItCur = '@CurrCode' AND (D.Moves = 1 OR D.GroupKey IS NOT NULL)\n"
        "        AND (D.WholeNum IS NOT NULL OR D.OddNum IS NOT NULL) @AcctLines\n"
        "    GROUP BY L.ItAcctID, D.PeriodID, D.NumCa, D.OddNum");
}

// With one currency, the groups (their account column) of the accounts
// whose lines all have it (one-currency accounts in #TGLAcctCur).
QString AccountsOfCurrency(const Conditions& c, const QString& account)
{
    return AllCurrencies(c) ? QString()
                            : QStringLiteral("AND %1 IN (SELECT C.AcctID FROM #TGLAcctCur C WHERE C.Mixed = 0 "
                                             "AND C.CurrCode = '@CurrCode')")
                                  .arg(account);
}

} // namespace

namespace {

// The groups of the keyed posted vouchers' lines on PostgreSQL
// (GL_cmUpDocNumStr.sql's PostgreSQL block), as TableGroups: the heads
// of Moves 0, which are the posted ones of the range with a number (an
// unposted voucher the heads keep moves: it counts only from the current GL
// period on, with unposted vouchers included), the lines of the accounts
// AcctLines keeps, without sums. PostgreSQL, 50 000 posted vouchers x 10 lines: 0.26 s serially
// from the session's heads.
QString PostedTableGroups(const Conditions& c)
{
    return TableGroupings(QStringLiteral("H.DueTag = 1 AND H.PeriodID >= @BeginPeriod AND H.PeriodID <= @EndPeriod "
                                         "AND @Posted > 0"),
                          QStringLiteral("H.DocNum IS NOT NULL"), QStringLiteral("@PostedNoWord"), QString(), AcctLines(c));
}

} // namespace

Params DocNumParams(const Conditions& c)
{
    return {{QStringLiteral("@PostedTableGroups"), PostedTableGroups(c)},
            {QStringLiteral("@DigitsOnly"), DigitsOnly()},
            {QStringLiteral("@Ancestors"), Ancestors()},
            {QStringLiteral("@JoinPieces"), JoinPieces()},
            {QStringLiteral("@MixedLines"), MixedLines(c)},
            {QStringLiteral("@AcctLines"), AcctLines(c)},
            {QStringLiteral("@GroupAccts"), AcctLines(c, QStringLiteral("G.AcctID"))},
            {QStringLiteral("@KeyStep"), kKeyStep},
            {QStringLiteral("@GroupCurr"), AccountsOfCurrency(c, QStringLiteral("G.AcctID"))},
            {QStringLiteral("@PostedCurr"), AccountsOfCurrency(c, QStringLiteral("G.ItAcctID"))},
            {QStringLiteral("@LineCurr"), AllCurrencies(c) ? QString() : QStringLiteral("AND L.ItCur = '@CurrCode'")},
            {QStringLiteral("@CurrCode"), SqlText(RowCurrency(c))},
            {QStringLiteral("@DueWhere"), DueWhere(c)},
            {QStringLiteral("@AcctWhere"), c.acctWhere},
            {QStringLiteral("@BeginPeriod"), Num(c.beginPeriodID)},
            {QStringLiteral("@EndPeriod"), Num(c.endPeriodID)}};
}

void RunBatch(BookBatch::BatchRunner& runner, const Conditions& c)
{
    // The memo of a load holds its three batches (the drop run before them
    // is not kept). The numbers come before the rows, which take them as
    // they are written (no UPDATE of the result table after).
    runner.ClearMemo();
    runner.Run(Template(QStringLiteral("ledgerbooks/GL_cmDueTag.sql")), LinePassParams(c));
    runner.Run(Template(QStringLiteral("ledgerbooks/GL_cmUpDocNumStr.sql")), DocNumParams(c),
               BookBatch::BatchRunner::Check::Ignore);
    runner.Run(LedgerText(c), LedgerParams(c));
}

QString InitDataText() { return Template(QStringLiteral("ledgerbooks/GL_cmInitData.sql")); }

QString ClearTableText() { return Template(QStringLiteral("ledgerbooks/GL_cmClearTable.sql")); }

QString DropResultText()
{
    return BookBatch::DropTableText(QStringLiteral("#TGLBalance"));
}

QString AncestorsText() { return Ancestors(); }

} // namespace GLLedgerBatches
