-- Purchase credit notes (3307), expense rows: the expenses of the document
-- (DocEntry, LineNum), each with its fee item ExpnsID, amount, tax and
-- distribution method ("N" or empty: booked on the item's expense
-- account, otherwise distributed over the item lines' costs); the posting
-- books TaxSum and the undistributed LineTotal.
CREATE TABLE T0330730 (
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
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX IX_T0330730_Line ON T0330730 (DocEntry, LineNum);
