-- 销售期初应收 headers (object type 8113): a customer's receivable brought
-- in at the start of the books, one row per document, DocEntry its id,
-- with its currency, rate, total and open balance (local and document
-- currency) and the receivable account DocAcctID. Sales receipts lower
-- DocBalance/DocBalanceFC when approved (server/routines/Settlement).
-- Direction: 1 (or empty) a debit-type opening the customer owes, settled
-- by receipts; -1 a credit-type opening owed to the customer, settled by
-- refunds. Totals and balances are stored positive either way.
-- The entry form (one-table document base, docs/documents.md) keeps the
-- numbering, maker/approver, print and payment-information fields
-- (PayID, PayMethod) and the customer, terms, organisation, currency and
-- ledger fields it edits; DocGathering/DocGatheringFC are the received part
-- (total - balance) written at approval. A negative owed balance is an
-- advance receipt.
CREATE TABLE T0811300 (
    -- columns: server/accountset/sql/columns/OpeningDueHeader.sql customer
);
CREATE INDEX IX_T0811300_Partner ON T0811300 (CustomerID, DocStatus);
