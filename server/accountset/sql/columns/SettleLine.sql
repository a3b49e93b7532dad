-- The columns of the settlement documents' lines (one per settled item:
-- its account, the settled bill with its amount at that bill's rate, the
-- line's own amount, the discount, the realised exchange difference and
-- the open advance money ItBalance). The partner is a tag, as in
-- SettleHeader.sql: "customer" for the receipt's T0230220 and the refund's
-- T0230320, "supplier" for the payment's T0220220 and the refund's
-- T0220320. A line keeps both partners; the document's own partner and
-- office come first, and the supplier side's purchase organisation is
-- nvarchar(20) as in its header.

DocEntry int NOT NULL,
DocIt int NOT NULL,
ItNum int NULL,
ItAcctID int NULL,
ItDesc nvarchar(200) NULL,
ItExplanation nvarchar(256) NULL,
ItCur nvarchar(10) NULL,
ExchRate numeric(19,6) NULL,
DeciDigit int NULL,
ItTotal numeric(19,6) NULL,
ItTotalFC numeric(19,6) NULL,
BaseType int NULL,
BaseEntry int NULL,
BaseRef nvarchar(40) NULL,
BaseCur nvarchar(10) NULL,
BDeciDigit int NULL,
BaseExchRate numeric(19,6) NULL,
ItDocTotal numeric(19,6) NULL,
ItDocTotalFC numeric(19,6) NULL,
ItDocExchRate numeric(19,6) NULL,
DiscSum numeric(19,6) NULL,
DiscSumFC numeric(19,6) NULL,
BaseGain numeric(19,6) NULL,
TrnsObjType int NULL,
TrnsEntry int NULL,
RefNum nvarchar(40) NULL,
Project nvarchar(20) NULL,
Remark nvarchar(200) NULL,
ItCase int NULL,
ItStatus nvarchar(1) NULL,
BaseIt int NULL,
BaseTotal numeric(19,6) NULL,
BaseTotalFC numeric(19,6) NULL,
BaseBalance numeric(19,6) NULL,
BaseBalanceFC numeric(19,6) NULL,
BFormatStr nvarchar(40) NULL,
FormatStr nvarchar(40) NULL,
DiscPrcnt numeric(19,6) NULL,
DiscDocSumFC numeric(19,6) NULL,
ItDocDate datetime NULL,
ItTaxDate datetime NULL,
ItFixDate datetime NULL,
ItOrdDate datetime NULL,
ItOrdNum nvarchar(40) NULL,
CustomerID int NULL,                 -- only: customer
SOCode nvarchar(10) NULL,            -- only: customer
SupplierID int NULL,                 -- only: supplier
POCode nvarchar(20) NULL,            -- only: supplier
EmpID int NULL,
ItBank nvarchar(100) NULL,
ItBankNo nvarchar(60) NULL,
SupplierID int NULL,                 -- only: customer
CustomerID int NULL,                 -- only: supplier
DeptID int NULL,
FTCode nvarchar(20) NULL,
WHCode nvarchar(20) NULL,
PartID int NULL,
DefRef1 int NULL,
DefRef2 int NULL,
DefRef3 int NULL,
DefRef4 int NULL,
DefRef5 int NULL,
DefRef6 int NULL,
DefRef7 int NULL,
DefRef8 int NULL,
TargetEntry int NULL,
ItBalance numeric(19,6) NULL,
ItBalanceFC numeric(19,6) NULL,
Qty numeric(19,6) NULL,
FreeTxt nvarchar(200) NULL,
POCode nvarchar(10) NULL,            -- only: customer
SOCode nvarchar(10) NULL,            -- only: supplier
OGCode nvarchar(10) NULL,
TargetType int NULL,
TargetRef nvarchar(40) NULL,
