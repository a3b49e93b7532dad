-- Form conversions, lines: one row per bill line (DocEntry, DocIt), the
-- columns of the stock issues' lines (columns/StockIssueLine.sql) and the
-- conversion's own. Builtup is the line's kind, "C" (转换前) or "D"
-- (转换后); with the header's DocType "01" the "C" lines go into stock and
-- the "D" lines leave it, with any other type the reverse. CostRate is the
-- share in percent (six decimals) of the value leaving stock that an
-- entering line takes. PostPrice, PostTotal and PostTotalFC are the value
-- the stock movement gave the line; DebitAcctID / CreditAcctID the
-- accounts the posting booked for it.
CREATE TABLE T0350520 (
    -- columns: server/accountset/sql/columns/StockIssueLine.sql other
    Builtup nvarchar(1) NULL,
    CostRate numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0350520_Line ON T0350520 (DocEntry, DocIt);
CREATE INDEX IX_T0350520_PartID ON T0350520 (PartID);
