-- GL voucher template lines, with the columns of the voucher lines; in a
-- proportional template ItDebit and ItCredit hold shares and ItGroupIndex
-- the group of lines that share one amount. TaxID names the tax group whose
-- account the line took; OffsettingDocIt the line (DocIt) of the same
-- template that offsets this one.
CREATE TABLE T0210220 (
    -- columns: server/accountset/sql/columns/VoucherLine.sql template
);
CREATE UNIQUE INDEX PK_T0210220 ON T0210220 (DocEntry, DocIt);
CREATE INDEX IX_T0210220_Acct ON T0210220 (ItAcctID);
-- The supplier's in-use check before a delete looks the supplier up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0210220_Supplier ON T0210220 (SupplierID) WHERE SupplierID IS NOT NULL;
-- The customer's in-use check before a delete looks the customer up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0210220_Customer ON T0210220 (CustomerID) WHERE CustomerID IS NOT NULL;
