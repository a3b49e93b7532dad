-- Lines of the automatic transfer definitions: one row per voucher line of
-- the pattern, DocIt 1, 2, 3 ... in voucher order; RowID the line's serial
-- in the editor. The account is a leaf account (AcctName its full name,
-- ACItemFormat its check-item format); the check items and their display
-- codes and names are the voucher line's, ItemDesc their text. DC is the
-- side ("D", "C"); ValueDesc the formula text of the amount; the amount is
-- Coefficient x formula (+ ConstValue when Const), or with CE the
-- balancing difference of the other lines. AcctValue is the last computed
-- amount. Lines are renumbered when one is deleted, so (DocNum, DocIt) is
-- not a stored key: the provider writes by every column.
CREATE TABLE T0211011 (
    DocNum nvarchar(30) NOT NULL,
    DocIt int NOT NULL,
    RowID int NULL,
    Explanation nvarchar(256) NULL,
    AcctID int NULL,
    AcctCode nvarchar(60) NULL,
    AcctName nvarchar(400) NULL,
    ACItemFormat nvarchar(200) NULL,
    -- columns: server/accountset/sql/columns/CheckItems.sql names
    ItemDesc nvarchar(512) NULL,
    DC nvarchar(1) NULL,
    ValueDesc nvarchar(2000) NULL,
    Coefficient numeric(19,6) NULL,
    [Const] bit NOT NULL DEFAULT 0,
    ConstValue numeric(19,6) NULL,
    CE bit NOT NULL DEFAULT 0,
    AcctValue numeric(19,6) NULL
);
CREATE INDEX IX_T0211011_DocNum ON T0211011 (DocNum, DocIt);
-- The supplier's in-use check before a delete looks the supplier up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0211011_Supplier ON T0211011 (SupplierID) WHERE SupplierID IS NOT NULL;
-- The customer's in-use check before a delete looks the customer up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0211011_Customer ON T0211011 (CustomerID) WHERE CustomerID IS NOT NULL;
