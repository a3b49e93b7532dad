-- The columns of a bank line (docs/modules.md, the bank journal): the bank
-- journal T0211400 and the bank statement T0211500 take them with
-- "-- columns:", and the line providers read and write them with
-- "{columns: …}", so a column added here reaches both tables and their
-- providers at once. The cash journal T0211200 and the running ledger
-- T0211300 take the same set without its tag "bank": a cash line has no
-- payment instrument (Pay…), no corresponding currency (ItCurFC,
-- CurrValueFC0..5), no reconciliation (Collate…) and no opening items
-- (InitTag); every other column is one column of both kinds.

JournalID int NOT NULL PRIMARY KEY,
ItAcctID int NULL,
ItCur nvarchar(10) NULL,
ExchRate numeric(19,6) NULL,
DeciDigit int NULL,
FormatStr nvarchar(50) NULL,
DocDate datetime NULL,
DateIndex int NULL,
DocPeriodID int NULL,
DocPeriodNo int NULL,
DocPeriodCode nvarchar(20) NULL,
DocPeriodName nvarchar(50) NULL,
ItDC nvarchar(1) NULL,
ItDebitFC numeric(19,6) NULL,
ItCreditFC numeric(19,6) NULL,
ItTotalFC numeric(19,6) NULL,
ItDebit numeric(19,6) NULL,
ItCredit numeric(19,6) NULL,
ItExplanation nvarchar(200) NULL,
PayMethod nvarchar(20) NULL,                     -- only: bank
PayNum nvarchar(60) NULL,                        -- only: bank
PayDate datetime NULL,                           -- only: bank
PayID nvarchar(38) NULL,                         -- only: bank
Handler nvarchar(50) NULL,
Remark nvarchar(200) NULL,
ItYear int NULL,
PeriodID int NULL,
PeriodNo int NULL,
NumCa int NULL,
DocNum nvarchar(30) NULL,
DocEntry int NULL,
DocIt int NULL,
AccesCount int NULL DEFAULT 0,
OffsettingAcctID int NULL,
OffsettingAcctCode nvarchar(60) NULL,
OffsettingAcctName nvarchar(400) NULL,
OffsettingExplanation nvarchar(400) NULL,
ACItemFormat nvarchar(200) NULL,
SupplierID int NULL,
SuppCode nvarchar(60) NULL,
SuppName nvarchar(200) NULL,
CustomerID int NULL,
CustCode nvarchar(60) NULL,
CustName nvarchar(200) NULL,
DeptID int NULL,
DeptCode nvarchar(60) NULL,
DeptName nvarchar(100) NULL,
EmpID int NULL,
EmpCode nvarchar(60) NULL,
EmpName nvarchar(100) NULL,
FTCode nvarchar(60) NULL,
WHCode nvarchar(60) NULL,
WHName nvarchar(100) NULL,
PartID int NULL,
PartCode nvarchar(60) NULL,
PartDesc nvarchar(200) NULL,
ProjCode nvarchar(60) NULL,
ProjTitle nvarchar(200) NULL,
OGCode nvarchar(60) NULL,
OGName nvarchar(100) NULL,
SOCode nvarchar(60) NULL,
SOName nvarchar(100) NULL,
POCode nvarchar(60) NULL,
POName nvarchar(100) NULL,
DefRef1 int NULL,
DefRef1Code nvarchar(60) NULL,
DefRef1Name nvarchar(100) NULL,
DefRef2 int NULL,
DefRef2Code nvarchar(60) NULL,
DefRef2Name nvarchar(100) NULL,
DefRef3 int NULL,
DefRef3Code nvarchar(60) NULL,
DefRef3Name nvarchar(100) NULL,
DefRef4 int NULL,
DefRef4Code nvarchar(60) NULL,
DefRef4Name nvarchar(100) NULL,
DefRef5 int NULL,
DefRef5Code nvarchar(60) NULL,
DefRef5Name nvarchar(100) NULL,
DefRef6 int NULL,
DefRef6Code nvarchar(60) NULL,
DefRef6Name nvarchar(100) NULL,
DefRef7 int NULL,
DefRef7Code nvarchar(60) NULL,
DefRef7Name nvarchar(100) NULL,
DefRef8 int NULL,
DefRef8Code nvarchar(60) NULL,
DefRef8Name nvarchar(100) NULL,
OffsettingDesc nvarchar(1000) NULL,
ItCurFC nvarchar(10) NULL,                       -- only: bank
CurrValueFC0 numeric(19,6) NULL,                 -- only: bank
CurrValueFC1 numeric(19,6) NULL,                 -- only: bank
CurrValueFC2 numeric(19,6) NULL,                 -- only: bank
CurrValueFC3 numeric(19,6) NULL,                 -- only: bank
CurrValueFC4 numeric(19,6) NULL,                 -- only: bank
CurrValueFC5 numeric(19,6) NULL,                 -- only: bank
CollateTag nvarchar(1) NOT NULL DEFAULT 'N',     -- only: bank
CollateID int NULL,                              -- only: bank
CollateDate datetime NULL,                       -- only: bank
CollatePeriod int NULL,                          -- only: bank
InitTag bit NULL DEFAULT 0,                      -- only: bank
HandWrtten bit NULL DEFAULT 1,
SourceDesc nvarchar(100) NULL,
Maker nvarchar(50) NULL,
MakerID nvarchar(38) NULL,
MakeDate datetime NULL,
Modifier nvarchar(50) NULL,
ModifierID nvarchar(38) NULL,
ModifiyDate datetime NULL,
