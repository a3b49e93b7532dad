-- 询价 / 供应商报价 lines (object type 3305): one row per line (DocEntry,
-- DocIt), RowID the row's own key. The line is the trade line column set
-- (tag purchase-rfq) the entry forms read, with the quoted delivery time
-- in days (DlvDays), which becomes the source's fixed lead time.
CREATE TABLE T0330520 (
    -- columns: server/accountset/sql/columns/TradeLine.sql purchase-rfq
    DlvDays int NULL
);
CREATE UNIQUE INDEX UX_T0330520_Line ON T0330520 (DocEntry, DocIt);
