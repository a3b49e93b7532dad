-- 零售单 lines (object type 8109): the shipping documents' trade line
-- columns (the delivery's tags), one row per line (DocEntry, DocIt), RowID
-- the row's own key. Qty is in the line unit UMCode; ToStocks the quantity
-- issued now; FreeQty, WastageQty / WastageCost, the batch and serial
-- fields as on every sales line. A retail line has no source; the
-- approving save starts it (ItStatus "N") and takes it out of stock.
-- PostOpen / PostOpenQty the cost still open on instalment terms (never
-- for a retail sale, read by the posting's shared steps).
CREATE TABLE T0810920 (
    -- columns: server/accountset/sql/columns/TradeLine.sql sales sales-delivery
    -- with: Qty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenQty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenWH numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenOut numeric(19,6) NOT NULL DEFAULT 0
    -- with: OReturnQty numeric(19,6) NOT NULL DEFAULT 0
    PostOpen numeric(19,6) NULL,
    PostOpenQty numeric(19,6) NULL,
    ToStocks numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0810920_Line ON T0810920 (DocEntry, DocIt);
