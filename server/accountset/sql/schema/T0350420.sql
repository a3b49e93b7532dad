-- Stock counts, lines: one row per bill line (DocEntry, DocIt). Qty is in the
-- line unit UMCode; Price / ItTotal the line's price and amount (ItTotalFC in
-- the line currency ItCur at ExchRate, DeciDigit its decimals). PostPrice,
-- PostTotal and PostTotalFC are the cost the stock movement gave the line;
-- DebitAcctID / CreditAcctID the accounts the posting booked for it.
-- AccQty is the book quantity, ActualQty the counted one, Qty their
-- difference (above 0 a gain, below 0 a loss).
-- The columns of the stock issues' lines (columns/StockIssueLine.sql), and
-- the count's own: the book quantity AccQty (PackAccQty in the pack unit)
-- and the counted one ActualQty (PackActualQty); Qty (PackQty) is counted -
-- book, the gain or loss the approval books at Price (ItTotal its value).
CREATE TABLE T0350420 (
    -- columns: server/accountset/sql/columns/StockIssueLine.sql other
    AccQty numeric(19,6) NULL,
    ActualQty numeric(19,6) NULL,
    PackAccQty numeric(19,6) NULL,
    PackActualQty numeric(19,6) NULL,
    InvCurrPack numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0350420_Line ON T0350420 (DocEntry, DocIt);
CREATE INDEX IX_T0350420_PartID ON T0350420 (PartID);
