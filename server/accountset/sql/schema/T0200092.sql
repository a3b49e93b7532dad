-- Multi-column ledger layouts (columns): one row per column of a layout
-- (T0200091). ColNo is the column's place (1, 2, …; the layout dialog
-- writes the rows' order on save and the ledger numbers its columns in
-- that order); AcctID the column's account, at most once per layout (the
-- unique index makes a second save of one account into one layout fail,
-- so two users saving the same layout cannot store an account twice);
-- AcctCode its code as chosen; ColName the caption; ColDC the column's
-- side ("D" debit, "C" credit).
CREATE TABLE T0200092 (
    CoteDetailedID int NOT NULL,
    ColNo int NOT NULL DEFAULT 0,
    AcctID int NOT NULL,
    AcctCode nvarchar(60) NULL,
    ColName nvarchar(64) NOT NULL,
    ColDC nvarchar(1) NOT NULL DEFAULT 'D'
);
CREATE UNIQUE INDEX IX_T0200092 ON T0200092 (CoteDetailedID, AcctID);
