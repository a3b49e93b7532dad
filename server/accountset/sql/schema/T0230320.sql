-- 销售退款 lines (2303): one per settled item, the columns of the receipt's
-- lines (T0230220): its account, the settled credit note or opening
-- receivable (Base*, Trns*) with its amount at that bill's rate
-- (ItDocTotal, ItDocTotalFC, ItDocExchRate), the line's own amount, the
-- discount and the realised exchange difference BaseGain.
CREATE TABLE T0230320 (
    -- columns: server/accountset/sql/columns/SettleLine.sql customer
);
CREATE UNIQUE INDEX IX_T0230320_Line ON T0230320 (DocEntry, DocIt);
CREATE INDEX IX_T0230320_Base ON T0230320 (BaseEntry, BaseType);
