-- 收入 headers (object type 2304): one row per bill, DocEntry its id; the bank
-- or cash account DocAcctID (written back by the posting) and the totals; the
-- posting writes JrnlID (DepositTag, DepositEntry: as T0230200's). The
-- payer: SourceType "E" an employee (EmpID,
-- EmpCode), "C" a customer (CustomerID, CustCode), "S" a supplier
-- (SupplierID, SuppCode), its name SourceName and the contact of a
-- customer or supplier (LinkManID, LinkMan, LinkPhone); the payment remark
-- PayRemark; the document currency's rounding, format; TempAcct when the
-- receiving account is the set's temporary revenue account; the lines'
-- sums NetTotal/NetTotalFC and the margins PayMargin/PayMarginFC (lines
-- less the received amount).
CREATE TABLE T0230400 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 2304,
    -- columns: server/accountset/sql/columns/CashBillHeader.sql income
);
CREATE INDEX IX_T0230400_DocDate ON T0230400 (DocDate);
CREATE INDEX IX_T0230400_DepositAcct ON T0230400 (DocAcctID, DocCur);
CREATE INDEX IX_T0230400_DepositEntry ON T0230400 (DepositEntry);
-- The supplier's in-use check before a delete looks the supplier up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0230400_Supplier ON T0230400 (SupplierID) WHERE SupplierID IS NOT NULL;
-- The customer's in-use check before a delete looks the customer up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0230400_Customer ON T0230400 (CustomerID) WHERE CustomerID IS NOT NULL;
