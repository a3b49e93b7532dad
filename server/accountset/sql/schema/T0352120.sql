-- Other stock issues, lines: one row per bill line (DocEntry, DocIt), the
-- columns of the stock issues' lines (columns/StockIssueLine.sql) with
-- PostPrice, PostTotal and PostTotalFC, the cost the stock movement gave
-- the line, and DebitAcctID / CreditAcctID, the accounts the posting booked.
CREATE TABLE T0352120 (
    -- columns: server/accountset/sql/columns/StockIssueLine.sql other
);
CREATE UNIQUE INDEX UX_T0352120_Line ON T0352120 (DocEntry, DocIt);
CREATE INDEX IX_T0352120_PartID ON T0352120 (PartID);
