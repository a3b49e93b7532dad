-- 采购付款 lines (2202): one per settled item: its account, the settled document
-- (Base*, Trns*) with its amount at this bill's rate (ItDocTotal,
-- ItDocTotalFC, ItDocExchRate), the line's own amount, the cash discount and
-- the realised exchange difference BaseGain. ItBalance/ItBalanceFC keep
-- the money an approved line leaves open (advances, lines without a bill).
CREATE TABLE T0220220 (
    -- columns: server/accountset/sql/columns/SettleLine.sql supplier
);
CREATE UNIQUE INDEX IX_T0220220_Line ON T0220220 (DocEntry, DocIt);
CREATE INDEX IX_T0220220_Base ON T0220220 (BaseEntry, BaseType);
