-- Other stock receipts, lines: the stock bill line columns (columns/
-- StockIssueLine.sql, tag "other"), one row per bill line (DocEntry, DocIt). Qty is in the
-- line unit UMCode; Price / ItTotal the line's price and amount (ItTotalFC in
-- the line currency ItCur at ExchRate, DeciDigit its decimals). PostPrice,
-- PostTotal and PostTotalFC are the cost the stock movement gave the line;
-- DebitAcctID / CreditAcctID the accounts the posting booked for it.
CREATE TABLE T0351120 (
    -- columns: server/accountset/sql/columns/StockIssueLine.sql other
);
CREATE UNIQUE INDEX UX_T0351120_Line ON T0351120 (DocEntry, DocIt);
CREATE INDEX IX_T0351120_PartID ON T0351120 (PartID);
