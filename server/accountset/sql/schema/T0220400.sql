-- 支出 headers (object type 2204): one row per bill, DocEntry its id; the bank
-- or cash account DocAcctID (written back by the posting) and the totals; the
-- posting writes JrnlID. The payee: SourceType "E" an employee (EmpID,
-- EmpCode), "C" a customer (CustomerID, CustCode), "S" a supplier
-- (SupplierID, SuppCode), its name SourceName and the contact of a
-- customer or supplier (LinkManID, LinkMan, LinkPhone); the payment remark
-- PayRemark; the document currency's rounding, format; TempAcct when the
-- paying account is the temporary account; the lines' sums
-- NetTotal/NetTotalFC and the margins PayMargin/PayMarginFC (lines less
-- the amount paid).
CREATE TABLE T0220400 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 2204,
    -- columns: server/accountset/sql/columns/CashBillHeader.sql
);
CREATE INDEX IX_T0220400_DocDate ON T0220400 (DocDate);
-- The supplier's in-use check before a delete looks the supplier up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0220400_Supplier ON T0220400 (SupplierID) WHERE SupplierID IS NOT NULL;
-- The customer's in-use check before a delete looks the customer up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0220400_Customer ON T0220400 (CustomerID) WHERE CustomerID IS NOT NULL;
