/*
 * Holds one table of expected translations, each row tying a T-SQL text to its exact SQLite and
 * PostgreSQL spellings and to the data both must produce. A row therefore pins two things at once:
 * the wording of the rewrite, down to blanks and line breaks, and its meaning, since one rows
 * string serves both backends. The cases run from whole command texts and multi-statement batches
 * to small ones that isolate a single rule. A change to a rewrite rule usually touches several
 * rows, because the long batches repeat rules that the short cases show alone.
 */
#pragma once
// The rewrite table: T-SQL as the server's texts send it, the SQLite and
// the PostgreSQL text the rewriter makes of it, and the rows the fixture
// (DialectFixture.h) gives back after running it on either backend.

namespace platform::sql::fixture {

// Filled by position, and all six members are plain strings, so swapping sqlite and pg, or leaving
// out an empty check, still compiles and shifts the meaning. The check text is T-SQL as well, with
// LEN and names such as #TINVYLTJB, so it needs the same rewriting as the input before either
// backend can run it. Where it reads a temporary table, it must run on the connection that ran the
// input, since such tables are visible to their own session only. Without a check the input has to
// be a single query that returns rows itself.
struct DialectCase {
    // Says which rule or situation the row covers. The names in the table are distinct and use
    // only lower-case letters and underscores, which is also the form GoogleTest accepts in the
    // name of a parameterized test; keep to it when adding a row, so that a failure can be traced
    // to one case.
    const char* name;
    // Adjacent literals are joined with nothing between them, so every blank and line break has to
    // be written inside the quotes. A batch may separate its statements by CR LF, LF CR or a lone
    // LF, or not at all: in statements_without_separator a closing parenthesis is followed
    // directly by "update", and two statements must still come out. A line break alone does not
    // end a statement either: in delete_subtree_and_leaf_flag the breaks before WHERE and WHEN lie
    // inside one UPDATE, and the expected texts carry them through unchanged.
    const char* input;
    // Statements are joined by a semicolon and LF, with none after the last. Removed words leave
    // their blanks: "SELECT TOP 2 *" becomes "SELECT  *" with two, and the 2 returns as LIMIT 2.
    // Calculated decimals are rounded when stored, because SQLite computes them as doubles: 0.1 +
    // 0.2 is not exactly 0.3 until round(..., 6). Division casts its decimal operand to REAL, so a
    // total of 100 divided by 8 gives 12.5 even if SQLite holds the 100 as an integer, while
    // DocEntry / 2 stays a whole-number division. Compared expressions gain COLLATE TALLY_CI, as
    // they carry no column collation.
    const char* sqlite;
    // ORDER BY keys get NULLS FIRST, or NULLS LAST when descending, since PostgreSQL's default is
    // the reverse; SQLite already sorts NULL lowest and needs no addition. LIKE becomes ILIKE to
    // ignore case, and ESCAPE '' turns off the backslash that PostgreSQL would otherwise treat as
    // an escape. concat skips NULL arguments, so a CASE around it restores the NULL that + gives:
    // CustName + NULL must yield NULL, not the name. The CASE is absent where no operand can be
    // NULL, as in concat('Costs', ' - ', COALESCE(FullName,'')). Casting to integer rounds, hence
    // trunc: 7.9 must give 7.
    const char* pg;
    // T-SQL query whose rows are compared after the input ran; empty: the
    // input is itself the query.
    const char* check;
    // Expected rows: columns separated by "|", rows by ";" ("NULL" for a
    // null). Compared in order when the query has ORDER BY, else sorted.
    const char* rows;
};

// Statements of a level-code batch are separated by LF CR.
#define LFCR "\n\r"

// Expected rows assume the fixture's starting data, not what earlier entries left: truncate_table
// empties T0300120, yet window_function later expects two of its rows, and two cases create
// #TInvYLTJB without dropping it. Statement order inside a batch matters too. In
// swap_sibling_subtrees '01.01.' first becomes '01.-01.' (three characters from position 4), then
// the '02.' codes move to '01.', and last '01.-01.' becomes '02.01.' (7 - 4 = 3 characters from
// position 5). Without the interim '01.-' the next step would match both subtrees and merge them.
inline const DialectCase DialectCases[] = {
    // ---- provider command texts --------------------------------------------
    {"top_where",
     "SELECT TOP 2 * FROM (SELECT DocEntry, CustCode FROM T0300100 ) DERIVEDTBL WHERE CustCode Like 'A%' ORDER BY DocEntry",
     "SELECT  * FROM (SELECT DocEntry, CustCode FROM T0300100 ) DERIVEDTBL WHERE CustCode Like 'A%' ORDER BY "
     "DocEntry LIMIT 2",
     "SELECT  * FROM (SELECT DocEntry, CustCode FROM T0300100 ) AS DERIVEDTBL WHERE rtrim(CAST(CustCode AS text), "
     "' ') COLLATE \"und-x-icu\" ILIKE 'A%' ESCAPE '' ORDER BY DocEntry NULLS FIRST LIMIT 2",
     "", "1|A001;2|a002"},
    {"top_glued_star",
     "SELECT TOP 1* FROM (SELECT DocEntry, CustCode FROM T0300100 WHERE DocEntry = 3 ) DERIVEDTBL ",
     "SELECT * FROM (SELECT DocEntry, CustCode FROM T0300100 WHERE DocEntry = 3 ) DERIVEDTBL LIMIT 1 ",
     "SELECT * FROM (SELECT DocEntry, CustCode FROM T0300100 WHERE DocEntry = 3 ) AS DERIVEDTBL LIMIT 1 ",
     "", "3|B001"},
    {"where_order",
     "SELECT * FROM (SELECT DocEntry, CustCode FROM T0300100 ) DERIVEDTBL WHERE (1=1) ORDER BY DocEntry",
     "SELECT * FROM (SELECT DocEntry, CustCode FROM T0300100 ) DERIVEDTBL WHERE (1=1) ORDER BY DocEntry",
     "SELECT * FROM (SELECT DocEntry, CustCode FROM T0300100 ) AS DERIVEDTBL WHERE (1=1) ORDER BY DocEntry NULLS "
     "FIRST",
     "", "1|A001;2|a002;3|B001;4|A003 "},
    {"group_from_table",
     "SELECT ItemID, SUM(Qty) AS Qty FROM (SELECT ItemID, Qty FROM T0300120) DERIVEDTBL  GROUP BY ItemID",
     "SELECT ItemID, SUM(Qty) AS Qty FROM (SELECT ItemID, Qty FROM T0300120) DERIVEDTBL  GROUP BY ItemID",
     "SELECT ItemID, SUM(Qty) FILTER (WHERE Qty IS NOT NULL) AS Qty FROM (SELECT ItemID, Qty FROM T0300120) AS "
     "DERIVEDTBL  GROUP BY ItemID",
     "", "10|7;11|3;12|1"},
    {"in_from_provider",
     "SELECT * FROM (SELECT DocEntry, CustCode FROM T0300100 ) DERIVEDTBL WHERE DocEntry IN (SELECT DISTINCT DocEntry "
     "FROM ( SELECT DocEntry, CustCode FROM T0300100 ) AS TINFROM WHERE CustCode = 'b001')",
     "SELECT * FROM (SELECT DocEntry, CustCode FROM T0300100 ) DERIVEDTBL WHERE DocEntry IN (SELECT DISTINCT "
     "DocEntry FROM ( SELECT DocEntry, CustCode FROM T0300100 ) AS TINFROM WHERE CustCode = 'b001')",
     "SELECT * FROM (SELECT DocEntry, CustCode FROM T0300100 ) AS DERIVEDTBL WHERE DocEntry IN (SELECT DISTINCT "
     "DocEntry FROM ( SELECT DocEntry, CustCode FROM T0300100 ) AS TINFROM WHERE CustCode = 'b001')",
     "", "3|B001"},
    {"group_text_worked_example",
     "SELECT  * FROM (SELECT ItemID, SUM(Qty) AS Qty FROM (SELECT TOP 1000000000 * FROM (SELECT ItemID, Qty, Year FROM "
     "T0300120) #TINFROM# WHERE (Year = 2013) ORDER BY ItemID) TS GROUP BY ItemID) #TSQLGroup# WHERE 1=1",
     "SELECT  * FROM (SELECT ItemID, SUM(Qty) AS Qty FROM (SELECT  * FROM (SELECT ItemID, Qty, Year FROM T0300120) "
     "\"#tinfrom#\" WHERE (Year = 2013) ORDER BY ItemID LIMIT 1000000000) TS GROUP BY ItemID) \"#tsqlgroup#\" "
     "WHERE 1=1",
     "SELECT  * FROM (SELECT ItemID, SUM(Qty) FILTER (WHERE Qty IS NOT NULL) AS Qty FROM (SELECT  * FROM (SELECT "
     "ItemID, Qty, Year FROM T0300120) AS \"#tinfrom#\" WHERE (Year = 2013) ORDER BY ItemID NULLS FIRST LIMIT 1000000000) AS TS GROUP BY ItemID) "
     "AS \"#tsqlgroup#\" WHERE 1=1",
     "", "10|7;11|3"},

    // A grouped source read in an order of its keys: on PostgreSQL the
    // grouped query is given the same order (a renamed key by its source
    // column, NULL first ascending); an order by an aggregate's alias that
    // shadows a column is left to the outer query alone.
    {"grouped_source_ordered_by_its_keys",
     "SELECT * FROM (SELECT DocStatus AS Status, CustName, COUNT(*) AS N FROM T0300100 GROUP BY DocStatus, CustName) "
     "#TSQLGroup# WHERE N > 0 ORDER BY Status DESC, #TSQLGroup#.CustName",
     "SELECT * FROM (SELECT DocStatus AS Status, CustName, COUNT(*) AS N FROM T0300100 GROUP BY DocStatus, CustName) "
     "\"#tsqlgroup#\" WHERE N > 0 ORDER BY Status DESC, \"#tsqlgroup#\".CustName",
     "SELECT * FROM (SELECT DocStatus AS Status, CustName, COUNT(*) AS N FROM T0300100 GROUP BY DocStatus, CustName "
     "ORDER BY DocStatus DESC NULLS LAST, CustName NULLS FIRST) AS \"#tsqlgroup#\" WHERE N > 0 ORDER BY Status DESC "
     "NULLS LAST, \"#tsqlgroup#\".CustName NULLS FIRST",
     "", "CL|Gamma|1;CG|beta|1;AC|NULL|1;AC|Alpha|1"},
    {"grouped_source_ordered_by_an_aggregate",
     "SELECT * FROM (SELECT DocStatus, SUM(DocEntry) AS DocEntry FROM T0300100 GROUP BY DocStatus) G ORDER BY "
     "DocEntry, DocStatus",
     "SELECT * FROM (SELECT DocStatus, SUM(DocEntry) AS DocEntry FROM T0300100 GROUP BY DocStatus) G ORDER BY "
     "DocEntry, DocStatus",
     "SELECT * FROM (SELECT DocStatus, SUM(DocEntry) AS DocEntry FROM T0300100 GROUP BY DocStatus) AS G ORDER BY "
     "DocEntry NULLS FIRST, DocStatus NULLS FIRST",
     "", "CG|2;AC|4;CL|4"},

    // ---- level-code batches ------------------------------------------------
    {"swap_sibling_subtrees",
     "UPDATE T0110100 SET LevelCode = '01.-' + SUBSTRING(LevelCode,4,LEN(LevelCode)-3) WHERE GroupID = 21 AND LevelCode like '01.%' " LFCR
     "UPDATE T0110100 SET PLevelCode = '01.-' + SUBSTRING(PLevelCode,4,LEN(PLevelCode)-3) WHERE GroupID = 21 AND PLevelCode like '01.%' " LFCR
     "UPDATE T0110100 SET LevelCode = '01.' + SUBSTRING(LevelCode,4,LEN(LevelCode)-3)  WHERE GroupID = 21 AND LevelCode like '02.%' " LFCR
     "UPDATE T0110100 SET PLevelCode = '01.' + SUBSTRING(PLevelCode,4,LEN(PLevelCode)-3)  WHERE GroupID = 21 AND ISNULL(PLevelCode,'') like '02.%' " LFCR
     "UPDATE T0110100 SET LevelCode = '02.' + SUBSTRING(LevelCode,5,LEN(LevelCode)-4)  WHERE GroupID = 21 AND LevelCode like '01.-%' " LFCR
     "UPDATE T0110100 SET PLevelCode = '02.' + SUBSTRING(PLevelCode,5,LEN(PLevelCode)-4)  WHERE GroupID = 21 AND PLevelCode like '01.-%' " LFCR
     "UPDATE T0110100 SET Code = SUBSTRING(LevelCode,1,LEN(LevelCode)-1) WHERE GroupID = 21 AND LevelCode like '01.%' " LFCR
     "UPDATE T0110100 SET Code = SUBSTRING(LevelCode,1,LEN(LevelCode)-1) WHERE GroupID = 21 AND LevelCode like '02.%' " LFCR
     "UPDATE T0110100 SET PLevelCode = NULL WHERE PLevelCode = ''",
     "UPDATE T0110100 SET LevelCode = '01.-' || SUBSTRING(LevelCode,4,length(rtrim(LevelCode))-3) WHERE GroupID "
     "= 21 AND LevelCode like '01.%';\nUPDATE T0110100 SET PLevelCode = '01.-' || SUBSTRING(PLevelCode,4,length(rtrim(PLevelCode))-3) "
     "WHERE GroupID = 21 AND PLevelCode like '01.%';\n"
     "UPDATE T0110100 SET LevelCode = '01.' || SUBSTRING(LevelCode,4,length(rtrim(LevelCode))-3)  WHERE GroupID "
     "= 21 AND LevelCode like '02.%';\nUPDATE T0110100 SET PLevelCode = '01.' || SUBSTRING(PLevelCode,4,length(rtrim(PLevelCode))-3) "
     " WHERE GroupID = 21 AND COALESCE(PLevelCode,'') like '02.%';\n"
     "UPDATE T0110100 SET LevelCode = '02.' || SUBSTRING(LevelCode,5,length(rtrim(LevelCode))-4)  WHERE GroupID "
     "= 21 AND LevelCode like '01.-%';\nUPDATE T0110100 SET PLevelCode = '02.' || SUBSTRING(PLevelCode,5,length(rtrim(PLevelCode))-4) "
     " WHERE GroupID = 21 AND PLevelCode like '01.-%';\n"
     "UPDATE T0110100 SET Code = SUBSTRING(LevelCode,1,length(rtrim(LevelCode))-1) WHERE GroupID = 21 AND LevelCode "
     "like '01.%';\nUPDATE T0110100 SET Code = SUBSTRING(LevelCode,1,length(rtrim(LevelCode))-1) WHERE GroupID "
     "= 21 AND LevelCode like '02.%';\nUPDATE T0110100 SET PLevelCode = NULL WHERE PLevelCode = ''",
     "UPDATE T0110100 SET LevelCode = '01.-' || SUBSTRING(LevelCode,4,length(rtrim(CAST(LevelCode AS text)))-3) "
     "WHERE GroupID = 21 AND rtrim(CAST(LevelCode AS text), ' ') COLLATE \"und-x-icu\" ILIKE '01.%' ESCAPE '';\n"
     "UPDATE T0110100 SET PLevelCode = '01.-' || SUBSTRING(PLevelCode,4,length(rtrim(CAST(PLevelCode AS text)))-3) "
     "WHERE GroupID = 21 AND rtrim(CAST(PLevelCode AS text), ' ') COLLATE \"und-x-icu\" ILIKE '01.%' ESCAPE '';\n"
     "UPDATE T0110100 SET LevelCode = '01.' || SUBSTRING(LevelCode,4,length(rtrim(CAST(LevelCode AS text)))-3) "
     " WHERE GroupID = 21 AND rtrim(CAST(LevelCode AS text), ' ') COLLATE \"und-x-icu\" ILIKE '02.%' ESCAPE '';\n"
     "UPDATE T0110100 SET PLevelCode = '01.' || SUBSTRING(PLevelCode,4,length(rtrim(CAST(PLevelCode AS text)))-3) "
     " WHERE GroupID = 21 AND rtrim(CAST(COALESCE(PLevelCode,'') AS text), ' ') COLLATE \"und-x-icu\" ILIKE '02.%' "
     "ESCAPE '';\nUPDATE T0110100 SET LevelCode = '02.' || SUBSTRING(LevelCode,5,length(rtrim(CAST(LevelCode "
     "AS text)))-4)  WHERE GroupID = 21 AND rtrim(CAST(LevelCode AS text), ' ') COLLATE \"und-x-icu\" ILIKE '01.-%' "
     "ESCAPE '';\nUPDATE T0110100 SET PLevelCode = '02.' || SUBSTRING(PLevelCode,5,length(rtrim(CAST(PLevelCode "
     "AS text)))-4)  WHERE GroupID = 21 AND rtrim(CAST(PLevelCode AS text), ' ') COLLATE \"und-x-icu\" ILIKE "
     "'01.-%' ESCAPE '';\nUPDATE T0110100 SET Code = SUBSTRING(LevelCode,1,length(rtrim(CAST(LevelCode AS text)))-1) "
     "WHERE GroupID = 21 AND rtrim(CAST(LevelCode AS text), ' ') COLLATE \"und-x-icu\" ILIKE '01.%' ESCAPE '';\n"
     "UPDATE T0110100 SET Code = SUBSTRING(LevelCode,1,length(rtrim(CAST(LevelCode AS text)))-1) WHERE GroupID "
     "= 21 AND rtrim(CAST(LevelCode AS text), ' ') COLLATE \"und-x-icu\" ILIKE '02.%' ESCAPE '';\n"
     "UPDATE T0110100 SET PLevelCode = NULL WHERE PLevelCode = ''",
     "SELECT Name, LevelCode, PLevelCode, Code FROM T0110100 WHERE GroupID = 21 ORDER BY LevelCode",
     "Costs|01.|NULL|01;Rent|01.01.|01.|01.01;Assets|02.|NULL|02;Cash|02.01.|02.|02.01;Other|03.|NULL|03"},
    {"delete_subtree_and_leaf_flag",
     "DELETE T0110100 WHERE GroupID = 21 AND LevelCode Like '01.01.%'" LFCR
     "UPDATE T0110100 SET IsLeaf = CASE (SELECT COUNT(*) AS iC FROM T0110100" LFCR
     "WHERE GroupID = 21 AND LevelCode Like '01.%' AND LevelCode <> '01.')" LFCR
     "WHEN 0 THEN 1 ELSE 0 END WHERE GroupID = 21 AND LevelCode = '01.'",
     "DELETE FROM T0110100 WHERE GroupID = 21 AND LevelCode Like '01.01.%';\n"
     "UPDATE T0110100 SET IsLeaf = CASE (SELECT COUNT(*) AS iC FROM T0110100\n"
     "\rWHERE GroupID = 21 AND LevelCode Like '01.%' AND LevelCode <> '01.')\n"
     "\rWHEN 0 THEN 1 ELSE 0 END WHERE GroupID = 21 AND LevelCode = '01.'",
     "DELETE FROM T0110100 WHERE GroupID = 21 AND rtrim(CAST(LevelCode AS text), ' ') COLLATE \"und-x-icu\" ILIKE "
     "'01.01.%' ESCAPE '';\nUPDATE T0110100 SET IsLeaf = CASE (SELECT COUNT(*) AS iC FROM T0110100\n"
     "\rWHERE GroupID = 21 AND rtrim(CAST(LevelCode AS text), ' ') COLLATE \"und-x-icu\" ILIKE '01.%' ESCAPE "
     "'' AND LevelCode <> '01.')\n\rWHEN 0 THEN 1 ELSE 0 END WHERE GroupID = 21 AND LevelCode = '01.'",
     "SELECT LevelCode, IsLeaf FROM T0110100 WHERE GroupID = 21 ORDER BY LevelCode",
     "01.|1;02.|0;02.01.|1;03.|1"},
    {"full_name_prefix_stripped",
     "UPDATE T0110100 SET FullName = SUBSTRING(FullName,LEN('Assets') + 4,LEN(FullName)-LEN('Assets')) "
     "WHERE GroupID = 21 AND Levels > 1 AND LevelCode like '01.%' ",
     "UPDATE T0110100 SET FullName = SUBSTRING(FullName,length(rtrim('Assets')) + 4,length(rtrim(FullName))-length(rtrim('Assets'))) "
     "WHERE GroupID = 21 AND Levels > 1 AND LevelCode like '01.%' ",
     "UPDATE T0110100 SET FullName = SUBSTRING(FullName,length(rtrim(CAST('Assets' AS text))) + 4,length(rtrim(CAST(FullName "
     "AS text)))-length(rtrim(CAST('Assets' AS text)))) WHERE GroupID = 21 AND Levels > 1 AND rtrim(CAST(LevelCode "
     "AS text), ' ') COLLATE \"und-x-icu\" ILIKE '01.%' ESCAPE '' ",
     "SELECT FullName FROM T0110100 WHERE ID = '{B}'", "Cash"},
    {"full_name_prefix_prepended",
     "UPDATE T0110100 SET FullName = 'Costs' + ' - ' + ISNULL(FullName,'') WHERE GroupID = 21 AND Levels > 1 AND LevelCode like '02.%' ",
     "UPDATE T0110100 SET FullName = 'Costs' || ' - ' || COALESCE(FullName,'') WHERE GroupID = 21 AND Levels "
     "> 1 AND LevelCode like '02.%' ",
     "UPDATE T0110100 SET FullName = concat('Costs', ' - ', COALESCE(FullName,'')) WHERE GroupID = 21 AND Levels "
     "> 1 AND rtrim(CAST(LevelCode AS text), ' ') COLLATE \"und-x-icu\" ILIKE '02.%' ESCAPE '' ",
     "SELECT FullName FROM T0110100 WHERE ID = '{D}'", "Costs - Rent"},
    {"move_node_row",
     "UPDATE T0110100 SET LevelCode = '02.02.', PLevelCode = '02.', FULLName = 'Costs - ' + Name  WHERE ID = '{B}'",
     "UPDATE T0110100 SET LevelCode = '02.02.', PLevelCode = '02.', FULLName = 'Costs - ' || Name  WHERE ID = "
     "'{B}'",
     "UPDATE T0110100 SET LevelCode = '02.02.', PLevelCode = '02.', FULLName = (CASE WHEN Name IS NULL THEN NULL "
     "ELSE concat('Costs - ', Name) END)  WHERE ID = '{B}'",
     "SELECT LevelCode, PLevelCode, FullName FROM T0110100 WHERE ID = '{B}'", "02.02.|02.|Costs - Cash"},
    {"children_of_parent",
     "SELECT * FROM (SELECT ID, LevelCode, PLevelCode FROM T0110100 WHERE GroupID = 21) DERIVEDTBL "
     "WHERE ISNULL(PLevelCode,'') = '' ORDER BY LevelCode DESC",
     "SELECT * FROM (SELECT ID, LevelCode, PLevelCode FROM T0110100 WHERE GroupID = 21) DERIVEDTBL WHERE (COALESCE(PLevelCode,'')) "
     "COLLATE TALLY_CI = '' ORDER BY LevelCode DESC",
     "SELECT * FROM (SELECT ID, LevelCode, PLevelCode FROM T0110100 WHERE GroupID = 21) AS DERIVEDTBL WHERE COALESCE(PLevelCode,'') "
     "= '' ORDER BY LevelCode DESC NULLS LAST",
     "", "{F}|03.|;{C}|02.|NULL;{A}|01.|NULL"},

    // ---- cashier period closing --------------------------------------------
    {"reopen_deletes",
     "DELETE T0211002 WHERE AcctID = 101 AND CurrCode = 'rmb' AND PeriodID = 3\r\n"
     "DELETE T0211002 WHERE AcctID = 102 AND CurrCode = 'USD' AND PeriodID = 3",
     "DELETE FROM T0211002 WHERE AcctID = 101 AND CurrCode = 'rmb' AND PeriodID = 3;\n"
     "DELETE FROM T0211002 WHERE AcctID = 102 AND CurrCode = 'USD' AND PeriodID = 3",
     "DELETE FROM T0211002 WHERE AcctID = 101 AND CurrCode = 'rmb' AND PeriodID = 3;\n"
     "DELETE FROM T0211002 WHERE AcctID = 102 AND CurrCode = 'USD' AND PeriodID = 3",
     "SELECT CBalanceID FROM T0211002", "1;3"},
    {"cashier_now_period",
     "UPDATE T0100000 SET CashierNowPeriodID = (SELECT MIN(T0211001.LastPeriod) FROM T0211001)",
     "UPDATE T0100000 SET CashierNowPeriodID = (SELECT MIN(T0211001.LastPeriod) FROM T0211001)",
     "UPDATE T0100000 SET CashierNowPeriodID = (SELECT MIN(T0211001.LastPeriod) FROM T0211001)",
     "SELECT CashierNowPeriodID FROM T0100000", "2"},

    // ---- stock price batch: statements glued without a separator -----------
    {"statements_without_separator",
     "IF object_id('tempdb..#T0101059_KEY') is not null DROP TABLE #T0101059_KEY\r\n"
     "SELECT InOutID INTO #T0101059_KEY FROM (\r\nSELECT InOutID, PostTag FROM T0101059\r\n) AS TS WHERE PostTag = 0 \r\n"
     "update T0101059 set InPrice = 1.25, InTotal = ROUND(InQty * 1.25,2), EnterID = 7\r\n"
     "where ISNULL(InQty,0) <> 0 and InOutID in (select InOutID from #T0101059_KEY)"
     "update T0101059 set OutPrice = 1.25, OutTotal = ROUND(OutQty * 1.25,2), EnterID = 7\r\n"
     "where ISNULL(OutQty,0) <> 0 and InOutID in (select InOutID from #T0101059_KEY)",
     "DROP TABLE IF EXISTS \"#t0101059_key\";\n"
     "CREATE TEMP TABLE \"#t0101059_key\" (InOutID INT);\n"
     "INSERT INTO \"#t0101059_key\" (InOutID) SELECT InOutID  FROM (\r\n"
     "SELECT InOutID, PostTag FROM T0101059\r\n"
     ") AS TS WHERE PostTag = 0;\nupdate T0101059 set InPrice = 1.25, InTotal = ROUND(InQty * 1.25,2), EnterID "
     "= 7\r\nwhere COALESCE(InQty,0) <> 0 and InOutID in (select InOutID from \"#t0101059_key\");\n"
     "update T0101059 set OutPrice = 1.25, OutTotal = ROUND(OutQty * 1.25,2), EnterID = 7\r\n"
     "where COALESCE(OutQty,0) <> 0 and InOutID in (select InOutID from \"#t0101059_key\")",
     "DROP TABLE IF EXISTS \"#t0101059_key\";\n"
     "CREATE TEMP TABLE \"#t0101059_key\" AS SELECT CAST(q.c0 AS integer) AS InOutID FROM (SELECT InOutID  FROM (\r\n"
     "SELECT InOutID, PostTag FROM T0101059\r\n"
     ") AS TS WHERE PostTag = 0) AS q (c0);\nupdate T0101059 set InPrice = 1.25, InTotal = ROUND(InQty * 1.25,2), EnterID "
     "= 7\r\nwhere COALESCE(InQty,0) <> 0 and InOutID in (select InOutID from \"#t0101059_key\");\n"
     "update T0101059 set OutPrice = 1.25, OutTotal = ROUND(OutQty * 1.25,2), EnterID = 7\r\n"
     "where COALESCE(OutQty,0) <> 0 and InOutID in (select InOutID from \"#t0101059_key\")",
     "SELECT InOutID, EnterID, InTotal, OutTotal FROM T0101059 ORDER BY InOutID",
     "1|7|12.5|NULL;2|0|NULL|NULL;3|7|NULL|5"},

    // ---- production material usage ------------------------------------------
    {"clear_tables_with_trailing_blank",
     "IF object_id('tempdb..#TInvYLTJBSource') is not null DROP TABLE #TInvYLTJBSource\r\n"
     "IF object_id('tempdb..#TInvYLTJB ') is not null DROP TABLE #TInvYLTJB ",
     "DROP TABLE IF EXISTS \"#tinvyltjbsource\";\n"
     "DROP TABLE IF EXISTS \"#tinvyltjb\"",
     "DROP TABLE IF EXISTS \"#tinvyltjbsource\";\n"
     "DROP TABLE IF EXISTS \"#tinvyltjb\"",
     "SELECT COUNT(*) FROM T0352620", "5"},
    {"select_into_empty_result_table",
     "SELECT NEWID() AS RowID,  \r\n"
     "  T0100020.DeptCode, T0100020.DeptName, TB.FTCode, TB.WHCode, T0100030.WHName, \r\n"
     "  T0101001.MCCode, T0101001.MCName, T0101010.PartCode, T0101010.PartDesc,\r\n"
     "  TB.PackQty, TB.PackUM, TPackUM.UMName AS PackUMName, TB.Qty, TB.UMCode, T0100045.UMName, \r\n"
     "  TB.ItTotal, TB.ItTotal AS ValuePercent, TB.ItTotal AS AvgPrice, \r\n"
     "  YEAR(TA.DocDate) AS DocYear, MONTH(TA.DocDate) AS DocMonth, DAY(TA.DocDate) AS DocDay, \r\n"
     "  CAST(0 AS INTEGER) AS DocQuarter, CAST(NULL AS NVARCHAR(256)) AS ItemCode, \r\n"
     "  TA.ObjType, TA.DeptID, TB.PartID, T0101010.MCID,\r\n"
     "  CAST(NULL AS varchar(1)) AS NullStr, CAST(0 AS INTEGER) AS DataType\r\n"
     "INTO #TInvYLTJB \r\n"
     "FROM T0352620 AS TB LEFT OUTER JOIN T0352600 AS TA ON TB.DocEntry = TA.DocEntry \r\n"
     "  LEFT OUTER JOIN T0101010 ON TB.PartID = T0101010.PartID  \r\n"
     "  LEFT OUTER JOIN T0101001 ON T0101010.MCID = T0101001.MCID \r\n"
     "  LEFT OUTER JOIN T0100045 ON TB.UMCode = T0100045.UMCode \r\n"
     "  LEFT OUTER JOIN T0100045 AS TPackUM ON TB.PackUM = TPackUM.UMCode \r\n"
     "  LEFT OUTER JOIN T0100030 ON TB.FTCode = T0100030.FTCode AND TB.WHCode = T0100030.WHCode \r\n"
     "  LEFT OUTER JOIN T0100020 ON TA.DeptID = T0100020.DeptID\r\n"
     "WHERE -1=1\r\n"
     " ALTER TABLE #TInvYLTJB ALTER COLUMN ValuePercent numeric(19, 2) NULL \r\n"
     " ALTER TABLE #TInvYLTJB ALTER COLUMN DocYear smallint NULL \r\n"
     "INSERT INTO #TInvYLTJB(RowID, DataType, PartID, ValuePercent, DocYear) SELECT NewID(), 0, 10, 12.345, 2013",
     "CREATE TEMP TABLE \"#tinvyltjb\" (RowID VARCHAR(38) COLLATE TALLY_CI, DeptCode NVARCHAR(20) COLLATE TALLY_CI, "
     "DeptName NVARCHAR(60) COLLATE TALLY_CI, FTCode NVARCHAR(8) COLLATE TALLY_CI, WHCode NVARCHAR(8) COLLATE "
     "TALLY_CI, WHName NVARCHAR(60) COLLATE TALLY_CI, MCCode NVARCHAR(20) COLLATE TALLY_CI, MCName NVARCHAR(60) "
     "COLLATE TALLY_CI, PartCode NVARCHAR(20) COLLATE TALLY_CI, PartDesc NVARCHAR(60) COLLATE TALLY_CI, PackQty "
     "NUMERIC(19,6), PackUM NVARCHAR(8) COLLATE TALLY_CI, PackUMName NVARCHAR(20) COLLATE TALLY_CI, Qty NUMERIC(19,6), "
     "UMCode NVARCHAR(8) COLLATE TALLY_CI, UMName NVARCHAR(20) COLLATE TALLY_CI, ItTotal NUMERIC(19,6), ValuePercent "
     "NUMERIC(19,6), AvgPrice NUMERIC(19,6), DocYear INT, DocMonth INT, DocDay INT, DocQuarter INT, ItemCode "
     "NVARCHAR(256) COLLATE TALLY_CI, ObjType INT, DeptID INT, PartID INT, MCID INT, NullStr VARCHAR(1) COLLATE "
     "TALLY_CI, DataType INT);\nINSERT INTO \"#tinvyltjb\" (RowID, DeptCode, DeptName, FTCode, WHCode, WHName, "
     "MCCode, MCName, PartCode, PartDesc, PackQty, PackUM, PackUMName, Qty, UMCode, UMName, ItTotal, ValuePercent, "
     "AvgPrice, DocYear, DocMonth, DocDay, DocQuarter, ItemCode, ObjType, DeptID, PartID, MCID, NullStr, DataType) "
     "SELECT ('{' || hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) "
     "|| '-' || substr('89AB', 1 + (abs(random()) % 4), 1) || substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)) "
     "|| '}') AS RowID,  \r\n  T0100020.DeptCode, T0100020.DeptName, TB.FTCode, TB.WHCode, T0100030.WHName, \r\n"
     "  T0101001.MCCode, T0101001.MCName, T0101010.PartCode, T0101010.PartDesc,\r\n"
     "  TB.PackQty, TB.PackUM, TPackUM.UMName AS PackUMName, TB.Qty, TB.UMCode, T0100045.UMName, \r\n"
     "  TB.ItTotal, TB.ItTotal AS ValuePercent, TB.ItTotal AS AvgPrice, \r\n"
     "  CAST(strftime('%Y', TA.DocDate) AS INTEGER) AS DocYear, CAST(strftime('%m', TA.DocDate) AS INTEGER) AS "
     "DocMonth, CAST(strftime('%d', TA.DocDate) AS INTEGER) AS DocDay, \r\n"
     "  CAST(0 AS INTEGER) AS DocQuarter, (CAST(NULL AS TEXT)) COLLATE TALLY_CI AS ItemCode, \r\n"
     "  TA.ObjType, TA.DeptID, TB.PartID, T0101010.MCID,\r\n"
     "  (CAST(NULL AS TEXT)) COLLATE TALLY_CI AS NullStr, CAST(0 AS INTEGER) AS DataType\r\n"
     " \r\nFROM T0352620 AS TB LEFT OUTER JOIN T0352600 AS TA ON TB.DocEntry = TA.DocEntry \r\n"
     "  LEFT OUTER JOIN T0101010 ON TB.PartID = T0101010.PartID  \r\n"
     "  LEFT OUTER JOIN T0101001 ON T0101010.MCID = T0101001.MCID \r\n"
     "  LEFT OUTER JOIN T0100045 ON TB.UMCode = T0100045.UMCode \r\n"
     "  LEFT OUTER JOIN T0100045 AS TPackUM ON TB.PackUM = TPackUM.UMCode \r\n"
     "  LEFT OUTER JOIN T0100030 ON TB.FTCode = T0100030.FTCode AND TB.WHCode = T0100030.WHCode \r\n"
     "  LEFT OUTER JOIN T0100020 ON TA.DeptID = T0100020.DeptID\r\n"
     "WHERE -1=1;\nCREATE TEMP TABLE \"#tinvyltjb__alter\" (RowID VARCHAR(38) COLLATE TALLY_CI, DeptCode NVARCHAR(20) "
     "COLLATE TALLY_CI, DeptName NVARCHAR(60) COLLATE TALLY_CI, FTCode NVARCHAR(8) COLLATE TALLY_CI, WHCode NVARCHAR(8) "
     "COLLATE TALLY_CI, WHName NVARCHAR(60) COLLATE TALLY_CI, MCCode NVARCHAR(20) COLLATE TALLY_CI, MCName NVARCHAR(60) "
     "COLLATE TALLY_CI, PartCode NVARCHAR(20) COLLATE TALLY_CI, PartDesc NVARCHAR(60) COLLATE TALLY_CI, PackQty "
     "NUMERIC(19,6), PackUM NVARCHAR(8) COLLATE TALLY_CI, PackUMName NVARCHAR(20) COLLATE TALLY_CI, Qty NUMERIC(19,6), "
     "UMCode NVARCHAR(8) COLLATE TALLY_CI, UMName NVARCHAR(20) COLLATE TALLY_CI, ItTotal NUMERIC(19,6), ValuePercent "
     "NUMERIC(19,2), AvgPrice NUMERIC(19,6), DocYear SMALLINT, DocMonth INT, DocDay INT, DocQuarter INT, ItemCode "
     "NVARCHAR(256) COLLATE TALLY_CI, ObjType INT, DeptID INT, PartID INT, MCID INT, NullStr VARCHAR(1) COLLATE "
     "TALLY_CI, DataType INT);\nINSERT INTO \"#tinvyltjb__alter\" SELECT RowID, DeptCode, DeptName, FTCode, WHCode, "
     "WHName, MCCode, MCName, PartCode, PartDesc, PackQty, PackUM, PackUMName, Qty, UMCode, UMName, ItTotal, "
     "round(ValuePercent, 2), AvgPrice, DocYear, DocMonth, DocDay, DocQuarter, ItemCode, ObjType, DeptID, PartID, "
     "MCID, NullStr, DataType FROM \"#tinvyltjb\";\n"
     "DROP TABLE \"#tinvyltjb\";\nALTER TABLE temp.\"#tinvyltjb__alter\" RENAME TO \"#tinvyltjb\";\n"
     "INSERT INTO \"#tinvyltjb\"(RowID, DataType, PartID, ValuePercent, DocYear) SELECT ('{' || hex(randomblob(4)) "
     "|| '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) || '-' || substr('89AB', 1 + (abs(random()) "
     "% 4), 1) || substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)) || '}'), 0, 10, 12.35, 2013",
     "CREATE TEMP TABLE \"#tinvyltjb\" (RowID tally_guid, DeptCode tally_nvc20, DeptName tally_nvc60, FTCode "
     "tally_nvc8, WHCode tally_nvc8, WHName tally_nvc60, MCCode tally_nvc20, MCName tally_nvc60, PartCode tally_nvc20, "
     "PartDesc tally_nvc60, PackQty numeric(19,6), PackUM tally_nvc8, PackUMName tally_nvc20, Qty numeric(19,6), "
     "UMCode tally_nvc8, UMName tally_nvc20, ItTotal numeric(19,6), ValuePercent numeric(19,6), AvgPrice numeric(19,6), "
     "DocYear integer, DocMonth integer, DocDay integer, DocQuarter integer, ItemCode tally_nvc256, ObjType integer, "
     "DeptID integer, PartID integer, MCID integer, NullStr tally_vc1, DataType integer);\n"
     "INSERT INTO \"#tinvyltjb\" (RowID, DeptCode, DeptName, FTCode, WHCode, WHName, MCCode, MCName, PartCode, "
     "PartDesc, PackQty, PackUM, PackUMName, Qty, UMCode, UMName, ItTotal, ValuePercent, AvgPrice, DocYear, DocMonth, "
     "DocDay, DocQuarter, ItemCode, ObjType, DeptID, PartID, MCID, NullStr, DataType) SELECT ('{' || upper(CAST(gen_random_uuid() "
     "AS text)) || '}') AS RowID,  \r\n  T0100020.DeptCode, T0100020.DeptName, TB.FTCode, TB.WHCode, T0100030.WHName, "
     "\r\n  T0101001.MCCode, T0101001.MCName, T0101010.PartCode, T0101010.PartDesc,\r\n"
     "  TB.PackQty, TB.PackUM, TPackUM.UMName AS PackUMName, TB.Qty, TB.UMCode, T0100045.UMName, \r\n"
     "  TB.ItTotal, TB.ItTotal AS ValuePercent, TB.ItTotal AS AvgPrice, \r\n"
     "  CAST(date_part('year', TA.DocDate) AS integer) AS DocYear, CAST(date_part('month', TA.DocDate) AS integer) "
     "AS DocMonth, CAST(date_part('day', TA.DocDate) AS integer) AS DocDay, \r\n"
     "  CAST(0 AS integer) AS DocQuarter, CAST(NULL AS tally_nvc256) AS ItemCode, \r\n"
     "  TA.ObjType, TA.DeptID, TB.PartID, T0101010.MCID,\r\n"
     "  CAST(NULL AS tally_vc1) AS NullStr, CAST(0 AS integer) AS DataType\r\n"
     " \r\nFROM T0352620 AS TB LEFT OUTER JOIN T0352600 AS TA ON TB.DocEntry = TA.DocEntry \r\n"
     "  LEFT OUTER JOIN T0101010 ON TB.PartID = T0101010.PartID  \r\n"
     "  LEFT OUTER JOIN T0101001 ON T0101010.MCID = T0101001.MCID \r\n"
     "  LEFT OUTER JOIN T0100045 ON TB.UMCode = T0100045.UMCode \r\n"
     "  LEFT OUTER JOIN T0100045 AS TPackUM ON TB.PackUM = TPackUM.UMCode \r\n"
     "  LEFT OUTER JOIN T0100030 ON TB.FTCode = T0100030.FTCode AND TB.WHCode = T0100030.WHCode \r\n"
     "  LEFT OUTER JOIN T0100020 ON TA.DeptID = T0100020.DeptID\r\n"
     "WHERE -1=1;\nALTER TABLE \"#tinvyltjb\" ALTER COLUMN ValuePercent TYPE numeric(19,2) USING CAST(ValuePercent "
     "AS numeric(19,2)), ALTER COLUMN ValuePercent DROP NOT NULL, ALTER COLUMN DocYear TYPE smallint USING CAST(DocYear "
     "AS smallint), ALTER COLUMN DocYear DROP NOT NULL;\n"
     "INSERT INTO \"#tinvyltjb\"(RowID, DataType, PartID, ValuePercent, DocYear) SELECT ('{' || upper(CAST(gen_random_uuid() "
     "AS text)) || '}'), 0, 10, 12.345, 2013",
     "SELECT LEN(RowID), DataType, PartID, ValuePercent, DocYear, ItemCode FROM #TINVYLTJB", "38|0|10|12.35|2013|NULL"},
    {"select_into_source_with_star",
     "SELECT *, CAST(1 AS numeric(25, 12)) AS UMRate, CAST(0 AS integer) AS DocQuarter INTO #TInvYLTJBSource FROM (\r\n"
     "SELECT TB.PartID, TB.Qty, TA.DocDate, TA.DocStatus, MONTH(TA.DocDate) AS DocMonth FROM T0352620 AS TB "
     "LEFT OUTER JOIN T0352600 AS TA ON TB.DocEntry = TA.DocEntry) AS TA  WHERE DocDate >= '2013-01-01' AND DocDate <= '2013-01-31'"
     " AND (DocStatus = 'AC' OR DocStatus = 'CL') ORDER BY PartID\r\n"
     "UPDATE #TInvYLTJBSource SET Qty = Qty * UMRate, "
     "  DocQuarter = CASE WHEN DocMonth >= 1 and DocMonth <=3 THEN 1 WHEN DocMonth >= 4 and DocMonth <=6 THEN 2 "
     "    WHEN DocMonth >= 7 and DocMonth <=9 THEN 3 WHEN DocMonth >= 10 and DocMonth <=12 THEN 4 END ",
     "CREATE TEMP TABLE \"#tinvyltjbsource\" (PartID INT, Qty NUMERIC(19,6), DocDate DATETIME, DocStatus NVARCHAR(2) "
     "COLLATE TALLY_CI, DocMonth INT, UMRate NUMERIC(25,12), DocQuarter INT);\n"
     "INSERT INTO \"#tinvyltjbsource\" (PartID, Qty, DocDate, DocStatus, DocMonth, UMRate, DocQuarter) SELECT "
     "TA.PartID, TA.Qty, TA.DocDate, TA.DocStatus, TA.DocMonth, round(CAST(1 AS REAL), 12) AS UMRate, CAST(0 "
     "AS INTEGER) AS DocQuarter  FROM (\r\nSELECT TB.PartID, TB.Qty, TA.DocDate, TA.DocStatus, CAST(strftime('%m', "
     "TA.DocDate) AS INTEGER) AS DocMonth FROM T0352620 AS TB LEFT OUTER JOIN T0352600 AS TA ON TB.DocEntry = "
     "TA.DocEntry) AS TA  WHERE DocDate >= '2013-01-01 00:00:00' AND DocDate <= '2013-01-31 00:00:00' AND (DocStatus "
     "= 'AC' OR DocStatus = 'CL') ORDER BY PartID;\n"
     "UPDATE \"#tinvyltjbsource\" SET Qty = round(Qty * UMRate, 6),   DocQuarter = CASE WHEN DocMonth >= 1 and "
     "DocMonth <=3 THEN 1 WHEN DocMonth >= 4 and DocMonth <=6 THEN 2     WHEN DocMonth >= 7 and DocMonth <=9 "
     "THEN 3 WHEN DocMonth >= 10 and DocMonth <=12 THEN 4 END",
     "CREATE TEMP TABLE \"#tinvyltjbsource\" (PartID integer, Qty numeric(19,6), DocDate timestamp(3), DocStatus "
     "tally_nvc2, DocMonth integer, UMRate numeric(25,12), DocQuarter integer);\n"
     "INSERT INTO \"#tinvyltjbsource\" (PartID, Qty, DocDate, DocStatus, DocMonth, UMRate, DocQuarter) SELECT "
     "TA.PartID, TA.Qty, TA.DocDate, TA.DocStatus, TA.DocMonth, CAST(1 AS numeric(25,12)) AS UMRate, CAST(0 AS "
     "integer) AS DocQuarter  FROM (\r\nSELECT TB.PartID, TB.Qty, TA.DocDate, TA.DocStatus, CAST(date_part('month', "
     "TA.DocDate) AS integer) AS DocMonth FROM T0352620 AS TB LEFT OUTER JOIN T0352600 AS TA ON TB.DocEntry "
     "= TA.DocEntry) AS TA  WHERE DocDate >= '2013-01-01 00:00:00' AND DocDate <= '2013-01-31 00:00:00' AND (DocStatus "
     "= 'AC' OR DocStatus = 'CL') ORDER BY PartID NULLS FIRST;\n"
     "UPDATE \"#tinvyltjbsource\" SET Qty = Qty * UMRate,   DocQuarter = CASE WHEN DocMonth >= 1 and DocMonth "
     "<=3 THEN 1 WHEN DocMonth >= 4 and DocMonth <=6 THEN 2     WHEN DocMonth >= 7 and DocMonth <=9 THEN 3 WHEN "
     "DocMonth >= 10 and DocMonth <=12 THEN 4 END",
     "SELECT PartID, Qty, UMRate, DocQuarter FROM #TInvYLTJBSource ORDER BY PartID", "10|12|1|1;11|5|1|1;12|2|1|1"},
    {"codes_appended_to_sort_key",
     "SELECT PartID, CAST(NULL AS NVARCHAR(256)) AS ItemCode, 2013 AS DocYear, 2 AS DocMonth, CAST(NULL AS nvarchar(20)) AS PartCode, "
     "CAST(NULL AS nvarchar(60)) AS PartDesc INTO #TInvYLTJB FROM T0352620 WHERE DocEntry = 1\r\n"
     "UPDATE #TInvYLTJB SET ItemCode = ISNULL(ItemCode,'') + ' - ' + TR.PartCode, PartCode = TR.PartCode, PartDesc = TR.PartDesc "
     "FROM T0101010 AS TR LEFT OUTER JOIN T0100045 ON TR.UMCode = T0100045.UMCode WHERE #TInvYLTJB.PartID = TR.PartID \r\n"
     "UPDATE #TInvYLTJB SET ItemCode = ISNULL(ItemCode,'') + ' - ' + CAST(#TInvYLTJB.DocYear AS nvarchar) WHERE #TInvYLTJB.DocYear IS NOT NULL\r\n"
     "UPDATE #TInvYLTJB SET ItemCode = ISNULL(ItemCode,'') + ' - 0' + CAST(#TInvYLTJB.DocMonth AS nvarchar) "
     "WHERE #TInvYLTJB.DocMonth IS NOT NULL AND #TInvYLTJB.DocMonth < 10",
     "CREATE TEMP TABLE \"#tinvyltjb\" (PartID INT, ItemCode NVARCHAR(256) COLLATE TALLY_CI, DocYear INT, DocMonth "
     "INT, PartCode NVARCHAR(20) COLLATE TALLY_CI, PartDesc NVARCHAR(60) COLLATE TALLY_CI);\n"
     "INSERT INTO \"#tinvyltjb\" (PartID, ItemCode, DocYear, DocMonth, PartCode, PartDesc) SELECT PartID, (CAST(NULL "
     "AS TEXT)) COLLATE TALLY_CI AS ItemCode, 2013 AS DocYear, 2 AS DocMonth, (CAST(NULL AS TEXT)) COLLATE TALLY_CI "
     "AS PartCode, (CAST(NULL AS TEXT)) COLLATE TALLY_CI AS PartDesc  FROM T0352620 WHERE DocEntry = 1;\n"
     "UPDATE \"#tinvyltjb\" SET ItemCode = COALESCE(ItemCode,'') || ' - ' || TR.PartCode, PartCode = TR.PartCode, "
     "PartDesc = TR.PartDesc FROM T0101010 AS TR LEFT OUTER JOIN T0100045 ON TR.UMCode = T0100045.UMCode WHERE "
     "\"#tinvyltjb\".PartID = TR.PartID;\nUPDATE \"#tinvyltjb\" SET ItemCode = COALESCE(ItemCode,'') || ' - ' "
     "|| (CAST(\"#tinvyltjb\".DocYear AS TEXT)) COLLATE TALLY_CI WHERE \"#tinvyltjb\".DocYear IS NOT NULL;\n"
     "UPDATE \"#tinvyltjb\" SET ItemCode = COALESCE(ItemCode,'') || ' - 0' || (CAST(\"#tinvyltjb\".DocMonth AS "
     "TEXT)) COLLATE TALLY_CI WHERE \"#tinvyltjb\".DocMonth IS NOT NULL AND \"#tinvyltjb\".DocMonth < 10",
     "CREATE TEMP TABLE \"#tinvyltjb\" AS SELECT CAST(q.c0 AS integer) AS PartID, CAST(q.c1 AS tally_nvc256) AS "
     "ItemCode, CAST(q.c2 AS integer) AS DocYear, CAST(q.c3 AS integer) AS DocMonth, CAST(q.c4 AS tally_nvc20) AS "
     "PartCode, CAST(q.c5 AS tally_nvc60) AS PartDesc FROM (SELECT PartID, CAST(NULL AS tally_nvc256) AS ItemCode, "
     "2013 AS DocYear, 2 AS DocMonth, CAST(NULL AS tally_nvc20) AS PartCode, CAST(NULL AS tally_nvc60) AS PartDesc  "
     "FROM T0352620 WHERE DocEntry = 1) AS q (c0, c1, c2, c3, c4, c5);\n"
     "UPDATE \"#tinvyltjb\" SET ItemCode = (CASE WHEN TR.PartCode IS NULL THEN NULL ELSE concat(COALESCE(ItemCode,''), "
     "' - ', TR.PartCode) END), PartCode = TR.PartCode, PartDesc = TR.PartDesc FROM T0101010 AS TR LEFT OUTER "
     "JOIN T0100045 ON TR.UMCode = T0100045.UMCode WHERE \"#tinvyltjb\".PartID = TR.PartID;\n"
     "UPDATE \"#tinvyltjb\" SET ItemCode = (CASE WHEN CAST(\"#tinvyltjb\".DocYear AS tally_nvc30) IS NULL THEN "
     "NULL ELSE concat(COALESCE(ItemCode,''), ' - ', CAST(\"#tinvyltjb\".DocYear AS tally_nvc30)) END) WHERE "
     "\"#tinvyltjb\".DocYear IS NOT NULL;\nUPDATE \"#tinvyltjb\" SET ItemCode = (CASE WHEN CAST(\"#tinvyltjb\".DocMonth "
     "AS tally_nvc30) IS NULL THEN NULL ELSE concat(COALESCE(ItemCode,''), ' - 0', CAST(\"#tinvyltjb\".DocMonth "
     "AS tally_nvc30)) END) WHERE \"#tinvyltjb\".DocMonth IS NOT NULL AND \"#tinvyltjb\".DocMonth < 10",
     "SELECT PartID, ItemCode, PartDesc FROM #TInvYLTJB ORDER BY ItemCode",
     "10| - P10 - 2013 - 02|Bolt;11| - P11 - 2013 - 02|Nut"},

    // ---- single rules --------------------------------------------------------
    {"concat_of_text_columns",
     "SELECT CustCode + CustName AS Label FROM T0300100 WHERE DocEntry < 3",
     "SELECT CustCode || CustName AS Label FROM T0300100 WHERE DocEntry < 3",
     "SELECT (CASE WHEN CustCode IS NULL OR CustName IS NULL THEN NULL ELSE concat(CustCode, CustName) END) AS "
     "Label FROM T0300100 WHERE DocEntry < 3",
     "", "A001Alpha;a002beta"},
    {"concat_keeps_trailing_blanks",
     "SELECT CustCode + '#', CustName + NULL FROM T0300100 WHERE DocEntry = 4",
     "SELECT CustCode || '#', CustName || NULL FROM T0300100 WHERE DocEntry = 4",
     "SELECT (CASE WHEN CustCode IS NULL THEN NULL ELSE concat(CustCode, '#') END), (CASE WHEN CustName IS NULL "
     "OR NULL IS NULL THEN NULL ELSE concat(CustName, NULL) END) FROM T0300100 WHERE DocEntry = 4",
     "", "A003 #|NULL"},
    {"numbers_still_add",
     "SELECT DocEntry + 1, DocTotal + DocEntry FROM T0300100 WHERE DocEntry = 2", 
     "SELECT DocEntry + 1, DocTotal + DocEntry FROM T0300100 WHERE DocEntry = 2",
     "SELECT DocEntry + 1, DocTotal + DocEntry FROM T0300100 WHERE DocEntry = 2",
     "", "3|52.25"},
    {"decimal_division_keeps_fraction",
     "SELECT DocTotal / 8, DocEntry / 2 FROM T0300100 WHERE DocEntry = 1",
     "SELECT CAST(DocTotal AS REAL) / 8, DocEntry / 2 FROM T0300100 WHERE DocEntry = 1",
     "SELECT DocTotal / 8, DocEntry / 2 FROM T0300100 WHERE DocEntry = 1",
     "", "12.5|0"},
    {"concat_with_arithmetic_operand",
     "SELECT 'No ' + CAST(DocEntry * 2 + 1 AS varchar(10)) + '.' FROM T0300100 WHERE DocEntry = 2", 
     "SELECT 'No ' || (substr(CAST(DocEntry * 2 + 1 AS TEXT), 1, 10)) COLLATE TALLY_CI || '.' FROM T0300100 WHERE "
     "DocEntry = 2",
     "SELECT 'No ' || CAST(left(CAST(DocEntry * 2 + 1 AS text), 10) AS tally_vc10) || '.' FROM T0300100 WHERE "
     "DocEntry = 2",
     "", "No 5."},
    {"cast_truncates",
     "SELECT CAST(CustName AS varchar(3)), CAST(DocTotal AS int), CONVERT(int, 7.9), CAST(DocTotal AS numeric(19, 1)) FROM T0300100 WHERE DocEntry = 2",
     "SELECT (substr(CAST(CustName AS TEXT), 1, 3)) COLLATE TALLY_CI, CAST(DocTotal AS INTEGER), CAST(7.9 AS "
     "INTEGER), round(CAST(DocTotal AS REAL), 1) FROM T0300100 WHERE DocEntry = 2",
     "SELECT CAST(left(CAST(CustName AS text), 3) AS tally_vc3), CAST(trunc(DocTotal) AS integer), CAST(trunc(7.9) "
     "AS integer), CAST(DocTotal AS numeric(19,1)) FROM T0300100 WHERE DocEntry = 2",
     "", "bet|50|7|50.3"},
    {"convert_date_styles",
     "SELECT CONVERT(varchar(10), DocDate, 120), CONVERT(varchar(8), DocDate, 112), CONVERT(char(8), DocDate, 108) FROM T0300100 WHERE DocEntry = 2",
     "SELECT (substr(strftime('%Y-%m-%d %H:%M:%S', DocDate), 1, 10)) COLLATE TALLY_CI, (substr(strftime('%Y%m%d', "
     "DocDate), 1, 8)) COLLATE TALLY_CI, (substr(strftime('%H:%M:%S', DocDate), 1, 8)) COLLATE TALLY_CI FROM "
     "T0300100 WHERE DocEntry = 2",
     "SELECT CAST(substr(to_char(CAST(DocDate AS timestamp), 'YYYY-MM-DD HH24:MI:SS'), 1, 10) AS tally_vc10), "
     "CAST(substr(to_char(CAST(DocDate AS timestamp), 'YYYYMMDD'), 1, 8) AS tally_vc8), CAST(substr(to_char(CAST(DocDate "
     "AS timestamp), 'HH24:MI:SS'), 1, 8) AS tally_ch8) FROM T0300100 WHERE DocEntry = 2",
     "", "2013-01-31|20130131|15:30:00"},
    {"getdate_and_newid",
     "SELECT COUNT(*), MIN(LEN(NEWID())) FROM T0300100 WHERE DocDate < GETDATE()", 
     "SELECT COUNT(*), MIN(length(rtrim(('{' || hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), "
     "2) || '-' || substr('89AB', 1 + (abs(random()) % 4), 1) || substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)) "
     "|| '}')))) FROM T0300100 WHERE DocDate < strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')",
     "SELECT COUNT(*), MIN(length(rtrim(CAST(('{' || upper(CAST(gen_random_uuid() AS text)) || '}') AS text)))) "
     "FROM T0300100 WHERE DocDate < CAST(statement_timestamp() AS timestamp(0))",
     "", "4|38"},
    {"len_ignores_trailing_blanks",
     "SELECT LEN(CustCode), LEN('') FROM T0300100 WHERE DocEntry = 4", 
     "SELECT length(rtrim(CustCode)), length(rtrim('')) FROM T0300100 WHERE DocEntry = 4",
     "SELECT length(rtrim(CAST(CustCode AS text))), length(rtrim(CAST('' AS text))) FROM T0300100 WHERE DocEntry "
     "= 4",
     "", "4|0"},
    {"datediff_and_date_parts",
     "SELECT DATEDIFF(DAY, DocDate, '2013-02-01'), DATEDIFF(month, '20121231', DocDate), YEAR(DocDate), MONTH(DocDate), DAY(DocDate) "
     "FROM T0300100 WHERE DocEntry = 2",
     "SELECT CAST(julianday(date('2013-02-01 00:00:00')) - julianday(date(DocDate)) AS INTEGER), ((CAST(strftime('%Y', "
     "DocDate) AS INTEGER) - CAST(strftime('%Y', '2012-12-31 00:00:00') AS INTEGER)) * 12 + CAST(strftime('%m', "
     "DocDate) AS INTEGER) - CAST(strftime('%m', '2012-12-31 00:00:00') AS INTEGER)), CAST(strftime('%Y', DocDate) "
     "AS INTEGER), CAST(strftime('%m', DocDate) AS INTEGER), CAST(strftime('%d', DocDate) AS INTEGER) FROM T0300100 "
     "WHERE DocEntry = 2",
     "SELECT (CAST('2013-02-01 00:00:00' AS date) - CAST(DocDate AS date)), ((CAST(date_part('year', DocDate) "
     "AS integer) - CAST(date_part('year', CAST('2012-12-31 00:00:00' AS timestamp)) AS integer)) * 12 + CAST(date_part('month', "
     "DocDate) AS integer) - CAST(date_part('month', CAST('2012-12-31 00:00:00' AS timestamp)) AS integer)), "
     "CAST(date_part('year', DocDate) AS integer), CAST(date_part('month', DocDate) AS integer), CAST(date_part('day', "
     "DocDate) AS integer) FROM T0300100 WHERE DocEntry = 2",
     "", "1|1|2013|1|31"},
    {"row_id_of_two_integers",
     "SELECT CAST(CAST(DocEntry AS nvarchar(12)) + '.' + CAST(LineNum AS nvarchar(12)) AS nvarchar(40)), "
     "CAST(ItemID AS nvarchar(2)) FROM T0300120",
     "SELECT (substr(CAST((substr(CAST(DocEntry AS TEXT), 1, 12)) COLLATE TALLY_CI || '.' || (substr(CAST(LineNum "
     "AS TEXT), 1, 12)) COLLATE TALLY_CI AS TEXT), 1, 40)) COLLATE TALLY_CI, (substr(CAST(ItemID AS TEXT), 1, 2)) "
     "COLLATE TALLY_CI FROM T0300120",
     // An integer's text fits 12 characters: no cut, no blanks to keep.
     "SELECT CAST(CAST(CAST(CAST(DocEntry AS text) AS tally_nvc12) || '.' || CAST(CAST(LineNum AS text) AS "
     "tally_nvc12) AS text) AS tally_nvc40), CAST(left(CAST(ItemID AS text), 2) AS tally_nvc2) FROM T0300120",
     "", "1.1|10;1.2|11;2.1|10;3.1|12"},
    {"row_id_edge_integers",
     "INSERT T0300120 VALUES (-2147483648, 2147483647, 1, 0, 2013)\n"
     "INSERT T0300120 VALUES (-1, 0, 1, 0, 2013)\n"
     "INSERT T0300120 (DocEntry, ItemID) VALUES (7, 1)",
     "INSERT INTO T0300120 VALUES (-2147483648, 2147483647, 1, 0, 2013);\nINSERT INTO T0300120 VALUES (-1, 0, 1, 0, "
     "2013);\nINSERT INTO T0300120 (DocEntry, ItemID) VALUES (7, 1)",
     "INSERT INTO T0300120 VALUES (-2147483648, 2147483647, 1, 0, 2013);\nINSERT INTO T0300120 VALUES (-1, 0, 1, 0, "
     "2013);\nINSERT INTO T0300120 (DocEntry, ItemID) VALUES (7, 1)",
     "SELECT CAST(CAST(DocEntry AS nvarchar(12)) + '.' + CAST(LineNum AS nvarchar(12)) AS nvarchar(40)), "
     "CAST(DocEntry AS varchar(11)) + CAST(LineNum AS varchar(11)) FROM T0300120 WHERE ItemID = 1",
     "-1.0|-10;-2147483648.2147483647|-21474836482147483647;NULL|NULL"},
    {"date_parts_at_edges",
     "INSERT T0300100 (DocEntry, DocDate) VALUES (5, '2013-12-31 23:59:59.997')\n"
     "INSERT T0300100 (DocEntry, DocDate) VALUES (6, '2014-01-01')\n"
     "INSERT T0300100 (DocEntry) VALUES (7)",
     "INSERT INTO T0300100 (DocEntry, DocDate) VALUES (5, '2013-12-31 23:59:59.997');\nINSERT INTO T0300100 "
     "(DocEntry, DocDate) VALUES (6, '2014-01-01 00:00:00');\nINSERT INTO T0300100 (DocEntry) VALUES (7)",
     "INSERT INTO T0300100 (DocEntry, DocDate) VALUES (5, '2013-12-31 23:59:59.997');\nINSERT INTO T0300100 "
     "(DocEntry, DocDate) VALUES (6, '2014-01-01 00:00:00');\nINSERT INTO T0300100 (DocEntry) VALUES (7)",
     "SELECT DocEntry, YEAR(DocDate), MONTH(DocDate), DAY(DocDate), DATEDIFF(month, DocDate, '20140101') "
     "FROM T0300100 WHERE DocEntry >= 4",
     "4|2012|12|31|13;5|2013|12|31|1;6|2014|1|1|0;7|NULL|NULL|NULL|NULL"},
    {"date_literal_forms",
     "SELECT DocEntry FROM T0300100 WHERE DocDate >= '20130101' AND DocDate <= '2013/1/31 23:59:59' ORDER BY DocEntry",
     "SELECT DocEntry FROM T0300100 WHERE DocDate >= '2013-01-01 00:00:00' AND DocDate <= '2013-01-31 23:59:59' "
     "ORDER BY DocEntry",
     "SELECT DocEntry FROM T0300100 WHERE DocDate >= '2013-01-01 00:00:00' AND DocDate <= '2013-01-31 23:59:59' "
     "ORDER BY DocEntry NULLS FIRST",
     "", "1;2"},
    {"date_literal_day_bound",
     "SELECT DocEntry FROM T0300100 WHERE DocDate BETWEEN '2013-01-01' AND '2013-02-01' AND DocDate <> '2013-01-05' ORDER BY DocEntry",
     "SELECT DocEntry FROM T0300100 WHERE DocDate BETWEEN '2013-01-01 00:00:00' AND '2013-02-01 00:00:00' AND "
     "DocDate <> '2013-01-05 00:00:00' ORDER BY DocEntry",
     "SELECT DocEntry FROM T0300100 WHERE DocDate BETWEEN '2013-01-01 00:00:00' AND '2013-02-01 00:00:00' AND "
     "DocDate <> '2013-01-05 00:00:00' ORDER BY DocEntry NULLS FIRST",
     "", "2;3"},
    {"text_compare_ignores_case_and_blanks",
     "SELECT DocEntry FROM T0300100 WHERE CustCode = 'a003' OR ISNULL(CustName, '') = 'ALPHA ' OR CustCode IN ('B001 ') ORDER BY DocEntry",
     "SELECT DocEntry FROM T0300100 WHERE CustCode = 'a003' OR (COALESCE(CustName, '')) COLLATE TALLY_CI = 'ALPHA "
     "' OR CustCode IN ('B001 ') ORDER BY DocEntry",
     "SELECT DocEntry FROM T0300100 WHERE CustCode = 'a003' OR COALESCE(CustName, '') = 'ALPHA ' OR CustCode "
     "IN ('B001 ') ORDER BY DocEntry NULLS FIRST",
     "", "1;3;4"},
    {"order_and_group_by_expressions_ignore_case",
     "SELECT ISNULL(CustName, '-') AS Name, COUNT(*) FROM T0300100 GROUP BY ISNULL(CustName, '-') ORDER BY ISNULL(CustName, '-')",
     "SELECT COALESCE(CustName, '-') AS Name, COUNT(*) FROM T0300100 GROUP BY (COALESCE(CustName, '-')) COLLATE "
     "TALLY_CI ORDER BY (COALESCE(CustName, '-')) COLLATE TALLY_CI",
     "SELECT COALESCE(CustName, '-') AS Name, COUNT(*) FROM T0300100 GROUP BY COALESCE(CustName, '-') ORDER BY "
     "COALESCE(CustName, '-') NULLS FIRST",
     "", "-|1;Alpha|1;beta|1;Gamma|1"},
    {"order_by_puts_null_first",
     "SELECT CustName FROM T0300100 ORDER BY CustName", 
     "SELECT CustName FROM T0300100 ORDER BY CustName",
     "SELECT CustName FROM T0300100 ORDER BY CustName NULLS FIRST",
     "", "NULL;Alpha;beta;Gamma"},
    {"order_by_desc_puts_null_last",
     "SELECT TOP 2 CustName FROM T0300100 ORDER BY CustName DESC", 
     "SELECT  CustName FROM T0300100 ORDER BY CustName DESC LIMIT 2",
     "SELECT  CustName FROM T0300100 ORDER BY CustName DESC NULLS LAST LIMIT 2",
     "", "Gamma;beta"},
    {"index_keys_take_the_null_order_of_order_by",
     "CREATE INDEX IX_T0300100_Name ON T0300100 (CustName DESC, DocEntry)",
     "CREATE INDEX IX_T0300100_Name ON T0300100 (CustName DESC, DocEntry)",
     "CREATE INDEX IX_T0300100_Name ON T0300100 (CustName DESC NULLS LAST, DocEntry NULLS FIRST)",
     "SELECT CustName FROM T0300100 ORDER BY CustName DESC, DocEntry", "Gamma;beta;Alpha;NULL"},
    {"top_in_subquery",
     "SELECT DocEntry FROM T0300120 WHERE ItemID = (SELECT TOP 1 ItemID FROM T0300120 ORDER BY Qty DESC) ORDER BY DocEntry",
     "SELECT DocEntry FROM T0300120 WHERE ItemID = (SELECT  ItemID FROM T0300120 ORDER BY Qty DESC LIMIT 1) ORDER "
     "BY DocEntry",
     "SELECT DocEntry FROM T0300120 WHERE ItemID = (SELECT  ItemID FROM T0300120 ORDER BY Qty DESC NULLS LAST "
     "LIMIT 1) ORDER BY DocEntry NULLS FIRST",
     "", "1;2"},
    {"top_in_union_member",
     "SELECT CustCode FROM T0300100 WHERE DocEntry = 1 UNION SELECT TOP 1 PartCode FROM T0101010 WHERE MCID = 2 ORDER BY 1",
     "SELECT CustCode FROM T0300100 WHERE DocEntry = 1 UNION SELECT * FROM (SELECT  PartCode FROM T0101010 WHERE "
     "MCID = 2 LIMIT 1) AS tally_top1 ORDER BY 1",
     "SELECT CustCode FROM T0300100 WHERE DocEntry = 1 UNION SELECT * FROM (SELECT  PartCode FROM T0101010 WHERE "
     "MCID = 2 LIMIT 1) AS tally_top1 ORDER BY 1 NULLS FIRST",
     "", "A001;P12"},
    {"distinct_top",
     "SELECT DISTINCT TOP 2 ItemID FROM T0300120 ORDER BY ItemID", 
     "SELECT DISTINCT  ItemID FROM T0300120 ORDER BY ItemID LIMIT 2",
     "SELECT DISTINCT  ItemID FROM T0300120 ORDER BY ItemID NULLS FIRST LIMIT 2",
     "", "10;11"},
    {"delete_without_from",
     "delete T0300120 where Qty < 3", 
     "DELETE FROM T0300120 where Qty < 3",
     "DELETE FROM T0300120 where Qty < 3",
     "SELECT COUNT(*) FROM T0300120", "2"},
    {"insert_without_into",
     "INSERT T0211002 (CBalanceID, AcctID, CurrCode, PeriodID, Balance) VALUES (9, 105, N'人民币', 4, 1.5)",
     "INSERT INTO T0211002 (CBalanceID, AcctID, CurrCode, PeriodID, Balance) VALUES (9, 105, '人民币', 4, 1.5)",
     "INSERT INTO T0211002 (CBalanceID, AcctID, CurrCode, PeriodID, Balance) VALUES (9, 105, '人民币', 4, 1.5)",
     "SELECT CurrCode, Balance FROM T0211002 WHERE CBalanceID = 9", "人民币|1.5"},
    {"update_from_other_table",
     "UPDATE T0211002 SET Balance = T0211001.LastPeriod FROM T0211001 WHERE T0211002.AcctID = T0211001.AcctID AND T0211002.PeriodID = 2",
     "UPDATE T0211002 SET Balance = T0211001.LastPeriod FROM T0211001 WHERE T0211002.AcctID = T0211001.AcctID "
     "AND T0211002.PeriodID = 2",
     "UPDATE T0211002 SET Balance = T0211001.LastPeriod FROM T0211001 WHERE T0211002.AcctID = T0211001.AcctID "
     "AND T0211002.PeriodID = 2",
     "SELECT CBalanceID, Balance FROM T0211002 ORDER BY CBalanceID", "1|3;2|20;3|2"},
    {"update_from_repeating_target",
     "UPDATE T0110100 SET FullName = T2.Name + ' - ' + T0110100.Name FROM T0110100 LEFT JOIN T0110100 AS T2 "
     "ON T2.LevelCode = T0110100.PLevelCode AND T2.GroupID = T0110100.GroupID WHERE T0110100.GroupID = 21",
     "UPDATE T0110100 AS tally_t SET FullName = T2.Name || ' - ' || T0110100.Name FROM (SELECT rowid AS tally_rowid, "
     "* FROM T0110100) AS T0110100 LEFT JOIN T0110100 AS T2 ON T2.LevelCode = T0110100.PLevelCode AND T2.GroupID "
     "= T0110100.GroupID WHERE tally_t.rowid = T0110100.tally_rowid AND (T0110100.GroupID = 21)",
     "UPDATE T0110100 AS tally_t SET FullName = (CASE WHEN T2.Name IS NULL OR T0110100.Name IS NULL THEN NULL "
     "ELSE concat(T2.Name, ' - ', T0110100.Name) END) FROM T0110100 LEFT JOIN T0110100 AS T2 ON T2.LevelCode "
     "= T0110100.PLevelCode AND T2.GroupID = T0110100.GroupID WHERE tally_t.ctid = T0110100.ctid AND (T0110100.GroupID "
     "= 21)",
     "SELECT ID, FullName FROM T0110100 WHERE GroupID = 21 ORDER BY ID",
     "{A}|NULL;{B}|Assets - Cash;{C}|NULL;{D}|Costs - Rent;{F}|NULL"},
    {"update_alias_of_from",
     "UPDATE TA SET Balance = Balance + 1 FROM T0211002 AS TA JOIN T0211001 AS TB ON TA.AcctID = TB.AcctID WHERE TB.CurrCode = 'USD'",
     "UPDATE T0211002 AS tally_t SET Balance = round(TA.Balance + 1, 6) FROM (SELECT rowid AS tally_rowid, * FROM T0211002) "
     "AS TA JOIN T0211001 AS TB ON TA.AcctID = TB.AcctID WHERE tally_t.rowid = TA.tally_rowid AND (TB.CurrCode "
     "= 'USD')",
     "UPDATE T0211002 AS tally_t SET Balance = TA.Balance + 1 FROM T0211002 AS TA JOIN T0211001 AS TB ON TA.AcctID "
     "= TB.AcctID WHERE tally_t.ctid = TA.ctid AND (TB.CurrCode = 'USD')",
     "SELECT CBalanceID, Balance FROM T0211002 ORDER BY CBalanceID", "1|100.5;2|20;3|8"},
    {"select_into_identity",
     "SELECT IDENTITY(int, 1, 1) AS IndexNo, CustCode INTO #TIdx FROM T0300100 WHERE DocTotal > 0 ORDER BY DocTotal DESC",
     "CREATE TEMP TABLE \"#tidx\" (IndexNo INTEGER PRIMARY KEY AUTOINCREMENT, CustCode NVARCHAR(20) COLLATE TALLY_CI);\n"
     "INSERT INTO \"#tidx\" (CustCode) SELECT CustCode  FROM T0300100 WHERE DocTotal > 0 ORDER BY DocTotal DESC",
     "CREATE TEMP TABLE \"#tidx\" (IndexNo integer GENERATED BY DEFAULT AS IDENTITY (START WITH 1 INCREMENT BY "
     "1), CustCode tally_nvc20);\nINSERT INTO \"#tidx\" (CustCode) SELECT CustCode  FROM T0300100 WHERE DocTotal "
     "> 0 ORDER BY DocTotal DESC NULLS LAST",
     "SELECT IndexNo, CustCode FROM #TIdx ORDER BY IndexNo", "1|A001;2|a002;3|A003 "},
    // PostgreSQL adds numeric exactly: a ROUND that can change nothing is
    // left out (sums, + and -, CASE branches and ISNULL of six-decimal
    // columns); a product, a division, fewer digits than the columns
    // hold and a whole-number sum keep theirs.
    {"round_exact_sums",
     "SELECT ItemID, ROUND(SUM(Qty), 6) AS A, ROUND(ISNULL(SUM(CASE WHEN Year = 2013 THEN 0 - Qty ELSE Qty END), 0) "
     "+ 1.5, 6) AS B, ROUND(SUM(Qty) / 3, 6) AS C, ROUND(SUM(Qty * 1.5), 6) AS D, ROUND(SUM(Qty) + 0.25, 1) AS E, "
     "ROUND(SUM(LineNum), 6) / 2 AS F FROM T0300120 GROUP BY ItemID",
     "SELECT ItemID, ROUND(SUM(Qty), 6) AS A, ROUND(COALESCE(SUM(CASE WHEN Year = 2013 THEN 0 - Qty ELSE Qty END), "
     "0) + 1.5, 6) AS B, ROUND(CAST(SUM(Qty) AS REAL) / 3, 6) AS C, ROUND(SUM(Qty * 1.5), 6) AS D, ROUND(SUM(Qty) + "
     "0.25, 1) AS E, ROUND(SUM(LineNum), 6) / 2 AS F FROM T0300120 GROUP BY ItemID",
     "SELECT ItemID, SUM(Qty) FILTER (WHERE Qty IS NOT NULL) AS A, COALESCE(SUM(CASE WHEN Year = 2013 THEN 0 - Qty "
     "ELSE Qty END), 0) + 1.5 AS B, ROUND(SUM(Qty) FILTER (WHERE Qty IS NOT NULL) / 3, 6) AS C, "
     "ROUND(SUM(Qty * 1.5), 6) AS D, ROUND(SUM(Qty) FILTER (WHERE Qty IS NOT NULL) + 0.25, 1) AS E, "
     "ROUND(SUM(LineNum), 6) / 2 AS F FROM T0300120 GROUP BY ItemID",
     "", "10|7|-5.5|2.333333|10.5|7.3|1;11|3|-1.5|1|4.5|3.3|1;12|1|2.5|0.333333|1.5|1.3|0.5"},
    // Sums and differences of decimal columns that doubles do not hold
    // exactly (0.1 + 0.2, 0.3 - 0.1) are stored at the column's scale, so
    // that comparisons, groups and distinct values of the stored amounts
    // agree on both backends.
    {"written_sums_compare_exactly",
     "CREATE TABLE #TLines (K int, D numeric(19, 6), C numeric(19, 6))\r\n"
     "INSERT #TLines (K, D, C) VALUES (1, 0.1, 0.3)\r\n"
     "INSERT #TLines (K, D, C) VALUES (1, 0.2, 0)\r\n"
     "INSERT #TLines (K, D, C) VALUES (2, 0.3, 0.1)\r\n"
     "CREATE TABLE #TBal (K int, Debit numeric(19, 6), Credit numeric(19, 6), Bal numeric(19, 6), Net numeric(19, 6))\r\n"
     "INSERT INTO #TBal (K, Debit, Credit, Bal, Net) SELECT K, SUM(D), SUM(C), SUM(D) - SUM(C), "
     "0 - ISNULL(SUM(C), 0) FROM #TLines GROUP BY K\r\n"
     "UPDATE #TBal SET Net = Debit - Credit, Bal = Bal + 0.1 WHERE K = 2\r\n"
     "INSERT INTO #TBal (K, Debit, Credit, Bal, Net) SELECT 3, MAX(D) * 3, MIN(C), D + C, NULL FROM #TLines "
     "WHERE K = 2 GROUP BY D, C",
     "CREATE TEMP TABLE \"#tlines\" (K INT, D NUMERIC(19,6), C NUMERIC(19,6));\n"
     "INSERT INTO \"#tlines\" (K, D, C) VALUES (1, 0.1, 0.3);\n"
     "INSERT INTO \"#tlines\" (K, D, C) VALUES (1, 0.2, 0);\n"
     "INSERT INTO \"#tlines\" (K, D, C) VALUES (2, 0.3, 0.1);\n"
     "CREATE TEMP TABLE \"#tbal\" (K INT, Debit NUMERIC(19,6), Credit NUMERIC(19,6), Bal NUMERIC(19,6), Net "
     "NUMERIC(19,6));\n"
     "INSERT INTO \"#tbal\" (K, Debit, Credit, Bal, Net) SELECT K, round(SUM(D), 6), round(SUM(C), 6), "
     "round(SUM(D) - SUM(C), 6), round(0 - COALESCE(SUM(C), 0), 6) FROM \"#tlines\" GROUP BY K;\n"
     "UPDATE \"#tbal\" SET Net = round(Debit - Credit, 6), Bal = round(Bal + 0.1, 6) WHERE K = 2;\n"
     "INSERT INTO \"#tbal\" (K, Debit, Credit, Bal, Net) SELECT 3, round(MAX(D) * 3, 6), MIN(C), round(D + C, 6), "
     "NULL FROM \"#tlines\" WHERE K = 2 GROUP BY D, C",
     "CREATE TEMP TABLE \"#tlines\" (K integer, D numeric(19,6), C numeric(19,6));\n"
     "INSERT INTO \"#tlines\" (K, D, C) VALUES (1, 0.1, 0.3);\n"
     "INSERT INTO \"#tlines\" (K, D, C) VALUES (1, 0.2, 0);\n"
     "INSERT INTO \"#tlines\" (K, D, C) VALUES (2, 0.3, 0.1);\n"
     "CREATE TEMP TABLE \"#tbal\" (K integer, Debit numeric(19,6), Credit numeric(19,6), Bal numeric(19,6), Net "
     "numeric(19,6));\n"
     "INSERT INTO \"#tbal\" (K, Debit, Credit, Bal, Net) SELECT K, SUM(D) FILTER (WHERE D IS NOT NULL), "
     "SUM(C) FILTER (WHERE C IS NOT NULL), SUM(D) FILTER (WHERE D IS NOT NULL) - SUM(C) FILTER (WHERE C IS NOT "
     "NULL), 0 - COALESCE(SUM(C) FILTER (WHERE C IS NOT NULL), 0) FROM \"#tlines\" GROUP BY K;\n"
     "UPDATE \"#tbal\" SET Net = Debit - Credit, Bal = Bal + 0.1 WHERE K = 2;\n"
     "INSERT INTO \"#tbal\" (K, Debit, Credit, Bal, Net) SELECT 3, MAX(D) * 3, MIN(C), D + C, NULL FROM \"#tlines\" "
     "WHERE K = 2 GROUP BY D, C",
     "SELECT K, CASE WHEN Debit = Credit THEN 1 ELSE 0 END, CASE WHEN Bal = 0 THEN 1 ELSE 0 END, "
     "CASE WHEN Bal = 0.3 THEN 1 ELSE 0 END, CASE WHEN Net = 0.2 OR Net = -0.3 THEN 1 ELSE 0 END, "
     "CASE WHEN Debit = 0.9 THEN 1 ELSE 0 END, (SELECT COUNT(DISTINCT Debit) FROM #TBal) FROM #TBal ORDER BY K",
     "1|1|1|0|1|0|2;2|0|0|1|1|0|2;3|0|0|0|0|1|2"},
    {"select_into_sums_compare_exactly",
     "CREATE TABLE #TLines (K int, D numeric(19, 6))\r\n"
     "INSERT #TLines (K, D) VALUES (1, 0.1)\r\n"
     "INSERT #TLines (K, D) VALUES (1, 0.2)\r\n"
     "INSERT #TLines (K, D) VALUES (2, 0.3)\r\n"
     "SELECT K, SUM(D) AS S, MAX(D) AS M INTO #TSums FROM #TLines GROUP BY K",
     "CREATE TEMP TABLE \"#tlines\" (K INT, D NUMERIC(19,6));\n"
     "INSERT INTO \"#tlines\" (K, D) VALUES (1, 0.1);\n"
     "INSERT INTO \"#tlines\" (K, D) VALUES (1, 0.2);\n"
     "INSERT INTO \"#tlines\" (K, D) VALUES (2, 0.3);\n"
     "CREATE TEMP TABLE \"#tsums\" (K INT, S NUMERIC(38,6), M NUMERIC(19,6));\n"
     "INSERT INTO \"#tsums\" (K, S, M) SELECT K, round(SUM(D), 6) AS S, MAX(D) AS M  FROM \"#tlines\" GROUP BY K",
     "CREATE TEMP TABLE \"#tlines\" (K integer, D numeric(19,6));\n"
     "INSERT INTO \"#tlines\" (K, D) VALUES (1, 0.1);\n"
     "INSERT INTO \"#tlines\" (K, D) VALUES (1, 0.2);\n"
     "INSERT INTO \"#tlines\" (K, D) VALUES (2, 0.3);\n"
     "CREATE TEMP TABLE \"#tsums\" AS SELECT CAST(q.c0 AS integer) AS K, CAST(q.c1 AS numeric(38,6)) AS S, "
     "CAST(q.c2 AS numeric(19,6)) AS M FROM (SELECT K, SUM(D) FILTER (WHERE D IS NOT NULL) AS S, MAX(D) AS M  FROM "
     "\"#tlines\" GROUP BY K) AS q "
     "(c0, c1, c2)",
     "SELECT COUNT(DISTINCT S), SUM(CASE WHEN S = 0.3 THEN 1 ELSE 0 END) FROM #TSums", "1|2"},
    // PostgreSQL sums a bare decimal column over its values that are not
    // NULL (FILTER): the same sums, NULL for a group of NULLs alone; a
    // DISTINCT sum and a sum of an expression are left as written.
    {"sum_of_a_column_skips_its_nulls",
     "CREATE TABLE #TNulls (K int, D numeric(19, 6))\r\n"
     "INSERT #TNulls (K, D) VALUES (1, NULL)\r\n"
     "INSERT #TNulls (K, D) VALUES (2, NULL)\r\n"
     "INSERT #TNulls (K, D) VALUES (2, 0.5)\r\n"
     "INSERT #TNulls (K, D) VALUES (2, 0.5)\r\n"
     "SELECT K, SUM(D) AS S, SUM(DISTINCT D) AS U, SUM(D * 2) AS W, ISNULL(SUM(D), -1) AS N INTO #TNullSums "
     "FROM #TNulls GROUP BY K",
     "CREATE TEMP TABLE \"#tnulls\" (K INT, D NUMERIC(19,6));\n"
     "INSERT INTO \"#tnulls\" (K, D) VALUES (1, NULL);\n"
     "INSERT INTO \"#tnulls\" (K, D) VALUES (2, NULL);\n"
     "INSERT INTO \"#tnulls\" (K, D) VALUES (2, 0.5);\n"
     "INSERT INTO \"#tnulls\" (K, D) VALUES (2, 0.5);\n"
     "CREATE TEMP TABLE \"#tnullsums\" (K INT, S NUMERIC(38,6), U NUMERIC(38,6), W NUMERIC(38,6), N NUMERIC(38,6));\n"
     "INSERT INTO \"#tnullsums\" (K, S, U, W, N) SELECT K, round(SUM(D), 6) AS S, round(SUM(DISTINCT D), 6) AS U, "
     "round(SUM(D * 2), 6) AS W, round(COALESCE(SUM(D), -1), 6) AS N  FROM \"#tnulls\" GROUP BY K",
     "CREATE TEMP TABLE \"#tnulls\" (K integer, D numeric(19,6));\n"
     "INSERT INTO \"#tnulls\" (K, D) VALUES (1, NULL);\n"
     "INSERT INTO \"#tnulls\" (K, D) VALUES (2, NULL);\n"
     "INSERT INTO \"#tnulls\" (K, D) VALUES (2, 0.5);\n"
     "INSERT INTO \"#tnulls\" (K, D) VALUES (2, 0.5);\n"
     "CREATE TEMP TABLE \"#tnullsums\" AS SELECT CAST(q.c0 AS integer) AS K, CAST(q.c1 AS numeric(38,6)) AS S, "
     "CAST(q.c2 AS numeric(38,6)) AS U, CAST(q.c3 AS numeric(38,6)) AS W, CAST(q.c4 AS numeric(38,6)) AS N FROM "
     "(SELECT K, SUM(D) FILTER (WHERE D IS NOT NULL) AS S, SUM(DISTINCT D) AS U, SUM(D * 2) AS W, "
     "COALESCE(SUM(D) FILTER (WHERE D IS NOT NULL), -1) AS N  FROM \"#tnulls\" GROUP BY K) AS q (c0, c1, c2, c3, c4)",
     "SELECT K, S, U, W, N FROM #TNullSums ORDER BY K", "1|NULL|NULL|NULL|-1;2|1|0.5|2|1"},
    {"temp_names_ignore_case",
     "CREATE TABLE #TSalCollect (CustCode nvarchar(20) NOT NULL, Total money, Tag bit)\r\n"
     "INSERT INTO #TSALCollect (CustCode, Total, Tag) SELECT CustCode, DocTotal, 1 FROM T0300100 WHERE DocEntry < 3\r\n"
     "UPDATE [#tsalcollect] SET Total = Total * 2",
     "CREATE TEMP TABLE \"#tsalcollect\" (CustCode NVARCHAR(20) COLLATE TALLY_CI NOT NULL, Total MONEY, Tag BIT);\n"
     "INSERT INTO \"#tsalcollect\" (CustCode, Total, Tag) SELECT CustCode, round(DocTotal, 4), 1 FROM T0300100 "
     "WHERE DocEntry < 3;\nUPDATE \"#tsalcollect\" SET Total = round(Total * 2, 4)",
     "CREATE TEMP TABLE \"#tsalcollect\" (CustCode tally_nvc20 NOT NULL, Total numeric(19,4), Tag smallint);\n"
     "INSERT INTO \"#tsalcollect\" (CustCode, Total, Tag) SELECT CustCode, DocTotal, 1 FROM T0300100 WHERE DocEntry "
     "< 3;\nUPDATE \"#tsalcollect\" SET Total = Total * 2",
     "SELECT CustCode, Total, Tag FROM #TSalCOLLECT ORDER BY CustCode", "A001|200|1;a002|100.5|1"},
    {"brackets_and_dbo",
     "SELECT [CustCode], [T].[DocTotal] AS [Doc Total] FROM [dbo].[T0300100] AS [T] WHERE [DocEntry] = 1",
     "SELECT CustCode, T.DocTotal AS \"Doc Total\" FROM T0300100 AS T WHERE DocEntry = 1",
     "SELECT CustCode, T.DocTotal AS \"doc total\" FROM T0300100 AS T WHERE DocEntry = 1",
     "", "A001|100"},
    {"create_table_types",
     "CREATE TABLE T0999001 (ID int IDENTITY(1,1) PRIMARY KEY, Code nvarchar(8) NOT NULL, Title varchar(30), Flag bit DEFAULT 0, "
     "Made datetime DEFAULT GETDATE(), Amount money, Rate float, Memo ntext, Pic image, Guid uniqueidentifier, Small smallint, "
     "Tiny tinyint, Big bigint, Dec decimal(12, 3), Fixed nchar(2), Short smalldatetime, Txt text)\r\n"
     "INSERT T0999001 (Code, Amount) VALUES ('x', 1.25)\r\n"
     "INSERT T0999001 (Code, Amount) VALUES ('y', 2)",
     "CREATE TABLE T0999001 (ID INTEGER  PRIMARY KEY AUTOINCREMENT, Code NVARCHAR(8) COLLATE TALLY_CI NOT NULL, "
     "Title VARCHAR(30) COLLATE TALLY_CI, Flag BIT DEFAULT 0, Made DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', "
     "'now', 'localtime')), Amount MONEY, Rate FLOAT, Memo NTEXT COLLATE TALLY_CI, Pic BLOB, Guid VARCHAR(38) "
     "COLLATE TALLY_CI, Small SMALLINT, Tiny SMALLINT, Big BIGINT, Dec NUMERIC(12,3), Fixed CHAR(2) COLLATE TALLY_CI, "
     "Short DATETIME, Txt TEXT COLLATE TALLY_CI);\n"
     "INSERT INTO T0999001 (Code, Amount) VALUES ('x', 1.25);\n"
     "INSERT INTO T0999001 (Code, Amount) VALUES ('y', 2)",
     "CREATE TABLE T0999001 (ID integer GENERATED BY DEFAULT AS IDENTITY (START WITH 1 INCREMENT BY 1) PRIMARY "
     "KEY, Code tally_nvc8 NOT NULL, Title tally_vc30, Flag smallint DEFAULT 0, Made timestamp(3) DEFAULT (CAST(statement_timestamp() "
     "AS timestamp(0))), Amount numeric(19,4), Rate double precision, Memo tally_ntext, Pic bytea, Guid tally_guid, "
     "Small smallint, Tiny smallint, Big bigint, Dec numeric(12,3), Fixed tally_ch2, Short timestamp(3), Txt "
     "tally_text);\nINSERT INTO T0999001 (Code, Amount) VALUES ('x', 1.25);\n"
     "INSERT INTO T0999001 (Code, Amount) VALUES ('y', 2)",
     "SELECT ID, Code, Flag, Amount FROM T0999001 ORDER BY ID", "1|x|0|1.25;2|y|0|2"},
    {"truncate_table",
     "TRUNCATE TABLE T0300120", 
     "DELETE FROM T0300120",
     "TRUNCATE TABLE T0300120",
     "SELECT COUNT(*) FROM T0300120", "0"},
    // A batch asks for a session table's statistics once it is filled.
    {"update_statistics_session_table",
     "CREATE TABLE #TStatKeys (KeyNo int NOT NULL PRIMARY KEY, CustCode nvarchar(20) NULL)\r\n"
     "INSERT INTO #TStatKeys (KeyNo, CustCode) SELECT DocEntry, CustCode FROM T0300100\r\n"
     "UPDATE STATISTICS #TStatKeys",
     "CREATE TEMP TABLE \"#tstatkeys\" (KeyNo INT NOT NULL PRIMARY KEY, CustCode NVARCHAR(20) COLLATE TALLY_CI NULL);\n"
     "INSERT INTO \"#tstatkeys\" (KeyNo, CustCode) SELECT DocEntry, CustCode FROM T0300100;\nANALYZE \"#tstatkeys\"",
     "CREATE TEMP TABLE \"#tstatkeys\" (KeyNo integer NOT NULL PRIMARY KEY, CustCode tally_nvc20 NULL);\n"
     "INSERT INTO \"#tstatkeys\" (KeyNo, CustCode) SELECT DocEntry, CustCode FROM T0300100;\nANALYZE \"#tstatkeys\"",
     "SELECT COUNT(*) FROM #TStatKeys", "4"},
    {"update_statistics_table",
     "UPDATE STATISTICS [dbo].[T0300120]",
     "ANALYZE T0300120", "ANALYZE T0300120",
     "SELECT COUNT(*) FROM T0300120 WHERE DocEntry = 0", "0"},
    {"common_table_expression",
     "WITH Tree (ID, LevelCode, Depth) AS (SELECT ID, LevelCode, 1 FROM T0110100 WHERE GroupID = 21 AND ISNULL(PLevelCode, '') = '' "
     "UNION ALL SELECT c.ID, c.LevelCode, t.Depth + 1 FROM T0110100 AS c JOIN Tree AS t ON c.PLevelCode = t.LevelCode AND c.GroupID = 21) "
     "SELECT ID, Depth FROM Tree ORDER BY LevelCode",
     "WITH RECURSIVE Tree (ID, LevelCode, Depth) AS (SELECT ID, LevelCode, 1 FROM T0110100 WHERE GroupID = 21 "
     "AND (COALESCE(PLevelCode, '')) COLLATE TALLY_CI = '' UNION ALL SELECT c.ID, c.LevelCode, t.Depth + 1 FROM "
     "T0110100 AS c JOIN Tree AS t ON c.PLevelCode = t.LevelCode AND c.GroupID = 21) SELECT ID, Depth FROM Tree "
     "ORDER BY LevelCode",
     "WITH RECURSIVE Tree (ID, LevelCode, Depth) AS (SELECT ID, LevelCode, 1 FROM T0110100 WHERE GroupID = 21 "
     "AND COALESCE(PLevelCode, '') = '' UNION ALL SELECT c.ID, c.LevelCode, t.Depth + 1 FROM T0110100 AS c JOIN "
     "Tree AS t ON c.PLevelCode = t.LevelCode AND c.GroupID = 21) SELECT ID, Depth FROM Tree ORDER BY LevelCode "
     "NULLS FIRST",
     "", "{A}|1;{B}|2;{C}|1;{D}|2;{F}|1"},
    {"window_function",
     "SELECT DocEntry, ROW_NUMBER() OVER (PARTITION BY ItemID ORDER BY DocEntry DESC) AS rn FROM T0300120 WHERE ItemID = 10 ORDER BY DocEntry",
     "SELECT DocEntry, ROW_NUMBER() OVER (PARTITION BY ItemID ORDER BY DocEntry DESC) AS rn FROM T0300120 WHERE "
     "ItemID = 10 ORDER BY DocEntry",
     "SELECT DocEntry, ROW_NUMBER() OVER (PARTITION BY ItemID ORDER BY DocEntry DESC NULLS LAST) AS rn FROM T0300120 "
     "WHERE ItemID = 10 ORDER BY DocEntry NULLS FIRST",
     "", "1|2;2|1"},
    // A running sum over a unique order: the frame of rows up to the current
    // one (no peers to look for), in both spellings.
    {"window_rows_frame",
     "SELECT DocEntry, SUM(DocEntry) OVER (PARTITION BY ItemID ORDER BY DocEntry ROWS UNBOUNDED PRECEDING) AS r, "
     "SUM(DocEntry) OVER (PARTITION BY ItemID ORDER BY DocEntry DESC ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) "
     "AS d FROM T0300120 WHERE ItemID = 10 ORDER BY DocEntry",
     "SELECT DocEntry, SUM(DocEntry) OVER (PARTITION BY ItemID ORDER BY DocEntry ROWS UNBOUNDED PRECEDING) AS r, "
     "SUM(DocEntry) OVER (PARTITION BY ItemID ORDER BY DocEntry DESC ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) "
     "AS d FROM T0300120 WHERE ItemID = 10 ORDER BY DocEntry",
     "SELECT DocEntry, SUM(DocEntry) OVER (PARTITION BY ItemID ORDER BY DocEntry NULLS FIRST ROWS UNBOUNDED PRECEDING) "
     "AS r, SUM(DocEntry) OVER (PARTITION BY ItemID ORDER BY DocEntry DESC NULLS LAST ROWS BETWEEN UNBOUNDED PRECEDING "
     "AND CURRENT ROW) AS d FROM T0300120 WHERE ItemID = 10 ORDER BY DocEntry NULLS FIRST",
     "", "1|1|3;2|3|2"},
    // Level codes matched byte by byte: a parent found by the cut of its
    // child's code (the roll-up's ancestor map), and a trailing blank still
    // ignored on both backends.
    {"binary_text_joins_level_codes",
     "SELECT c.ID, p.ID FROM T0110100 c INNER JOIN T0110100 p ON p.GroupID = c.GroupID "
     "AND p.LevelCode = BINARY_TEXT(CAST(SUBSTRING(c.LevelCode, 1, 3) AS nvarchar(max))) WHERE c.GroupID = 21",
     "SELECT c.ID, p.ID FROM T0110100 c INNER JOIN T0110100 p ON p.GroupID = c.GroupID AND p.LevelCode = "
     "(CAST(SUBSTRING(c.LevelCode, 1, 3) AS TEXT)) COLLATE TALLY_CI WHERE c.GroupID = 21",
     "SELECT c.ID, p.ID FROM T0110100 AS c INNER JOIN T0110100 AS p ON p.GroupID = c.GroupID AND p.LevelCode = "
     "CAST(CAST(SUBSTRING(c.LevelCode, 1, 3) AS tally_ntext) AS bpchar) COLLATE \"C\" WHERE c.GroupID = 21",
     "", "{A}|{A};{B}|{A};{C}|{C};{D}|{C};{F}|{F}"},
    {"binary_text_ignores_trailing_blanks",
     "SELECT DocEntry FROM T0300100 WHERE BINARY_TEXT(CustCode) IN ('A001', 'A003')",
     "SELECT DocEntry FROM T0300100 WHERE (CustCode) COLLATE TALLY_CI IN ('A001', 'A003')",
     "SELECT DocEntry FROM T0300100 WHERE CAST(CustCode AS bpchar) COLLATE \"C\" IN ('A001', 'A003')",
     "", "1;4"},
    {"identity_for_text_that_needs_nothing",
     "SELECT DocEntry, CustCode FROM T0300100 WHERE DocEntry = 1", 
     "SELECT DocEntry, CustCode FROM T0300100 WHERE DocEntry = 1",
     "SELECT DocEntry, CustCode FROM T0300100 WHERE DocEntry = 1",
     "", "1|A001"},
};

#undef LFCR

} // namespace platform::sql::fixture
