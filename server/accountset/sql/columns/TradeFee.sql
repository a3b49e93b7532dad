-- The columns of trade document expense lines (docs/server.md, "Column
-- sets of table shapes"): every fee table of a sales or purchase document
-- takes them with "-- columns:" and the tags of its kind; a column marked
-- "only:" belongs to the tables that name one of its tags.

DocEntry int NOT NULL,
LineNum int NOT NULL,
ExpnsID int NULL,
ExpnsCode nvarchar(20) NULL,
ExpnsName nvarchar(100) NULL,
ItCur nvarchar(10) NULL,
ExchRate numeric(19,6) NULL,
LineTotal numeric(19,6) NULL,
LineTotalFC numeric(19,6) NULL,
TaxID int NULL,
TaxPrcnt numeric(19,6) NULL,
TaxSum numeric(19,6) NULL,
TaxSumFC numeric(19,6) NULL,
DistrbMthd nvarchar(1) NULL,
IncludeTax bit NOT NULL DEFAULT 0,
SuppTag bit NOT NULL DEFAULT 1,                  -- only: purchase-order
PaidFC numeric(19,6) NULL,                       -- only: purchase-order
Remark nvarchar(200) NULL,
