-- Other stock issues, lines: one row per bill line (DocEntry, DocIt). Qty is
-- in the line unit UMCode; the stock leaves in the warehouse's and the
-- plant's own units (T0101013 InvUM, T0101015 FTUM), converted by the item's
-- unit rows. FTCode / WHCode are the header's plant and warehouse, copied
-- when the item is taken into the line. The Inv* columns are the stock the
-- line showed when it was entered; Price and ItTotal are the issue's price
-- and amount in the local currency (ItTotalFC in the line currency ItCur).
-- PostPrice, PostTotal and PostTotalFC are the cost the stock movement gave
-- the line; DebitAcctID / CreditAcctID the accounts the posting booked.
CREATE TABLE T0352120 (
    -- columns: server/accountset/sql/columns/StockIssueLine.sql other
);
CREATE UNIQUE INDEX UX_T0352120_Line ON T0352120 (DocEntry, DocIt);
CREATE INDEX IX_T0352120_PartID ON T0352120 (PartID);
