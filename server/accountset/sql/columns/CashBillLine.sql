-- The columns of the cash bills' lines (expense 2204, income 2304): one
-- per account booked, ItAcctID and the amount in home and line currency.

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
Project nvarchar(20) NULL,
Remark nvarchar(200) NULL,
ItStatus int NULL,
FreeTxt nvarchar(200) NULL,
FormatStr nvarchar(40) NULL,
