-- 销售报价 lines (object type 8105): one row per line (DocEntry, DocIt),
-- RowID the row's own key in the order's line picker. OpenQty (line unit)
-- is what orders may still take: an approving order lowers it by one
-- guarded UPDATE, never below 0, and moves ItStatus "N" -> "Y" (part) ->
-- "C" (all), writing TargetType/TargetRef.
CREATE TABLE T0810520 (
    -- columns: server/accountset/sql/columns/TradeLine.sql sales sales-ordering
);
CREATE UNIQUE INDEX UX_T0810520_Line ON T0810520 (DocEntry, DocIt);
