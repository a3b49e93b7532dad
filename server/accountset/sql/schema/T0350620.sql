-- Inventory cost allocations, lines: one row per bill line (DocEntry, DocIt),
-- the columns of the stock issues' lines (columns/StockIssueLine.sql) and
-- the allocation's own. Qty is the stock on hand in the warehouse WHCode
-- of the plant FTCode, in the line unit UMCode; DocPrice / DocCost its
-- book unit price and cost, Price the allocation per unit, ItTotal the
-- allocation amount (the value the approval adds to the warehouse's stock),
-- FactCost = DocCost + ItTotal the new cost. JrnlAcctID is the GL account
-- that bears the allocation. PostPrice, PostTotal and PostTotalFC are the
-- value the stock movement gave the line; DebitAcctID / CreditAcctID the
-- accounts the posting booked for it.
CREATE TABLE T0350620 (
    -- columns: server/accountset/sql/columns/StockIssueLine.sql other
    DocPrice numeric(19,6) NULL,
    DocCost numeric(19,6) NULL,
    FactCost numeric(19,6) NULL,
    JrnlAcctID int NULL
);
CREATE UNIQUE INDEX UX_T0350620_Line ON T0350620 (DocEntry, DocIt);
CREATE INDEX IX_T0350620_PartID ON T0350620 (PartID);
