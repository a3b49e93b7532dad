-- Terms of the amount formulas of the automatic transfer lines: per line
-- (DocNum, DocIt) the terms in IDNum order, each adding (SumType "+") or
-- subtracting ("-") Coefficient x one value (AcctValueType, a code of the
-- property list "AcctValueType") of an account, any account of the chart
-- (parents roll up their descendants), optionally of one check-item
-- combination (the check-item columns, ItemDesc their text). RowID is
-- IDNum. Like the lines, terms follow their line's renumbering, so the
-- provider writes by every column.
CREATE TABLE T0211012 (
    DocNum nvarchar(30) NOT NULL,
    DocIt int NOT NULL,
    IDNum int NOT NULL,
    RowID int NULL,
    SumType nvarchar(1) NOT NULL DEFAULT '+',
    AcctValueType nvarchar(16) NULL,
    AcctID int NULL,
    AcctCode nvarchar(60) NULL,
    AcctName nvarchar(400) NULL,
    ACItemFormat nvarchar(200) NULL,
    -- columns: server/accountset/sql/columns/CheckItems.sql names
    ItemDesc nvarchar(512) NULL,
    Coefficient numeric(19,6) NULL
);
CREATE INDEX IX_T0211012_DocNum ON T0211012 (DocNum, DocIt, IDNum);
-- The supplier's in-use check before a delete looks the supplier up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0211012_Supplier ON T0211012 (SupplierID) WHERE SupplierID IS NOT NULL;
-- The customer's in-use check before a delete looks the customer up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0211012_Customer ON T0211012 (CustomerID) WHERE CustomerID IS NOT NULL;
