-- Fee items of the trade documents (freight, insurance and the like): the
-- key ExpnsID, code and name, the revenue account (Revenue, booked by the
-- sales postings) and the expense account (Expenses, booked by the
-- purchase postings), both AcctIDs of the chart, and the default tax code
-- and distribution method of a new fee line.
CREATE TABLE T0100047 (
    ExpnsID int NOT NULL PRIMARY KEY,
    ExpnsCode nvarchar(20) NULL,
    ExpnsName nvarchar(100) NULL,
    Revenue int NULL,
    Expenses int NULL,
    TaxID int NULL,
    DistrbMthd nvarchar(1) NULL,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX IX_T0100047_Code ON T0100047 (ExpnsCode);
