-- The columns of the payment settlement lines (purchase 2205, sales 2305):
-- one per settled bill, its type and id (TrnsObjType, TrnsEntry), its
-- account DocAcctID (0: none), its base order BaseEntry, the amount and the
-- cash discount.

DocEntry int NOT NULL,
DocIt int NOT NULL,
ItNum int NULL,
ItDesc nvarchar(200) NULL,
ItExplanation nvarchar(256) NULL,
ItCur nvarchar(10) NULL,
ExchRate numeric(19,6) NULL,
DeciDigit int NULL,
ItTotal numeric(19,6) NULL,
ItTotalFC numeric(19,6) NULL,
DocAcctID int NULL,
BaseEntry int NULL,
DiscSum numeric(19,6) NULL,
DiscSumFC numeric(19,6) NULL,
TrnsObjType int NULL,
TrnsEntry int NULL,
RefNum nvarchar(40) NULL,
Project nvarchar(20) NULL,
Remark nvarchar(200) NULL,
