-- 销售收款 lines (2302): one per settled item: its account, the settled document
-- (Base*, Trns*) with its amount at this bill's rate (ItDocTotal,
-- ItDocTotalFC, ItDocExchRate), the line's own amount, the cash discount and
-- the realised exchange difference BaseGain.
CREATE TABLE T0230220 (
    -- columns: server/accountset/sql/columns/SettleLine.sql customer
);
CREATE UNIQUE INDEX IX_T0230220_Line ON T0230220 (DocEntry, DocIt);
CREATE INDEX IX_T0230220_Base ON T0230220 (BaseEntry, BaseType);
