-- 以往未清应付 headers (object type 3313): a supplier's payable brought in
-- at the start of the books, one row per document, DocEntry its id, with
-- its currency, rate, total and open balance (local and document currency)
-- and the payables account DocAcctID. Its approving save (server hook)
-- leaves an open item in T0228200 (ObjType and BaseType 3313) that the
-- payables' payments settle, and adds DocBalance to the supplier's
-- SuppBalance. A negative owed balance is a prepayment.
-- DocPayment/DocPaymentFC are the paid part (total - balance) written at
-- approval.
CREATE TABLE T0331300 (
    -- columns: server/accountset/sql/columns/OpeningDueHeader.sql supplier
);
CREATE INDEX IX_T0331300_Partner ON T0331300 (SupplierID, DocStatus);
