-- rights: 2067, 2066, 2076
-- The ledger rows of the check-item detailed ledger, empty: voucher lines
-- (DataType 0), openings (1 of a group, 2 of a collecting key), subtotals
-- (-1, -2) and the grand total (-10). IndexNo is the sort key the second
-- batch writes; ItemKey and StatKey keep the codes of the types keyed by
-- code as the key step wrote them (the name step rewrites ItemCode), so
-- rows of two item values never share a group. RowID numbers the rows; DocEntry and DocIt
-- make the order of the lines unique. KeyNo is a line's key row in
-- #TGLItemDetailedName: the codes and names of its check items, looked up
-- once per distinct key (GLID_cmBalance.sql), so the read joins that one
-- table for them instead of a master table per check item.
IF object_id('tempdb..#TGLItemDetailed') IS NOT NULL DROP TABLE #TGLItemDetailed
CREATE TABLE #TGLItemDetailed (RowID int IDENTITY(1,1) PRIMARY KEY, IndexNo nvarchar(256) NULL, DataType int NULL,
    DocYear int NULL, DocMonth int NULL, DocDay int NULL, PeriodID int NULL, DocEntry int NULL, DocIt int NULL,
    DocIndex int NULL, DocDate datetime NULL, TaxDate datetime NULL, DocNum nvarchar(30) NULL, NumCa int NULL,
    DocSNum nvarchar(40) NULL, Explanation nvarchar(256) NULL, CurrCode nvarchar(8) NULL, ExchRate numeric(19,8) NULL,
    Price numeric(19,6) NULL, UMCode nvarchar(8) NULL, PayDate datetime NULL, PayMethod nvarchar(20) NULL,
    PayNum nvarchar(40) NULL, ItemLevelCode nvarchar(256) NULL, StatLevelCode nvarchar(256) NULL, ItemID int NULL,
    ItemCode nvarchar(256) NULL, ItemName nvarchar(256) NULL, StatID int NULL, StatCode nvarchar(256) NULL,
    StatName nvarchar(256) NULL, ItemKey nvarchar(256) NULL, StatKey nvarchar(256) NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL,
    BalanceQty numeric(19,6) NULL, DC char(1) NULL, Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL,
    BaseRef nvarchar(30) NULL, Maker nvarchar(30) NULL, Ratifier nvarchar(30) NULL, Checker nvarchar(30) NULL,
    PurseBearer nvarchar(30) NULL, Handler nvarchar(30) NULL, BaseType int NULL, BaseEntry int NULL,
    OffsettingAcctID int NULL, AcctID int NULL, Project nvarchar(30) NULL, SupplierID int NULL, CustomerID int NULL,
    DeptID int NULL, EmpID int NULL, PartID int NULL, POCode nvarchar(20) NULL, OGCode nvarchar(20) NULL,
    SOCode nvarchar(20) NULL, FTCode nvarchar(20) NULL, WHCode nvarchar(20) NULL, DefRef1 int NULL, DefRef2 int NULL,
    DefRef3 int NULL, DefRef4 int NULL, DefRef5 int NULL, DefRef6 int NULL, DefRef7 int NULL, DefRef8 int NULL,
    ItDesc nvarchar(512) NULL, OffsettingItDesc nvarchar(512) NULL, KeyNo int NULL)
IF object_id('tempdb..#TGLItemDetailedName') IS NOT NULL DROP TABLE #TGLItemDetailedName
CREATE TABLE #TGLItemDetailedName (KeyNo int NOT NULL PRIMARY KEY, DeptCode nvarchar(20) NULL,
    DeptName nvarchar(50) NULL, EmpCode nvarchar(20) NULL, EmpName nvarchar(50) NULL, CustCode nvarchar(20) NULL,
    CustName nvarchar(100) NULL, SuppCode nvarchar(20) NULL, SuppName nvarchar(100) NULL, WHName nvarchar(50) NULL,
    PartCode nvarchar(40) NULL, PartDesc nvarchar(200) NULL, ProjCode nvarchar(20) NULL, ProjTitle nvarchar(100) NULL,
    DefRef1Code nvarchar(20) NULL, DefRef2Code nvarchar(20) NULL, DefRef3Code nvarchar(20) NULL,
    DefRef4Code nvarchar(20) NULL, DefRef5Code nvarchar(20) NULL, DefRef6Code nvarchar(20) NULL,
    DefRef7Code nvarchar(20) NULL, DefRef8Code nvarchar(20) NULL, DefRef1Name nvarchar(129) NULL,
    DefRef2Name nvarchar(129) NULL, DefRef3Name nvarchar(129) NULL, DefRef4Name nvarchar(129) NULL,
    DefRef5Name nvarchar(129) NULL, DefRef6Name nvarchar(129) NULL, DefRef7Name nvarchar(129) NULL,
    DefRef8Name nvarchar(129) NULL)
