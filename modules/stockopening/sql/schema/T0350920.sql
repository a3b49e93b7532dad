-- 存货期初入库 lines: the stock bill line columns (columns/StockIssueLine.sql,
-- tag "other"), one row per document line (DocEntry, DocIt). Qty is in the
-- line unit UMCode; Price / ItTotal the line's price and local amount, the
-- value the approval books in.
CREATE TABLE T0350920 (
    -- columns: server/accountset/sql/columns/StockIssueLine.sql other
);
CREATE UNIQUE INDEX UX_T0350920_Line ON T0350920 (DocEntry, DocIt);
CREATE INDEX IX_T0350920_PartID ON T0350920 (PartID);
