-- 销售款核销 lines (2305): one per settled bill: its type and id (TrnsObjType,
-- TrnsEntry), its account DocAcctID (0: none), its base order BaseEntry, the
-- amount and the cash discount.
CREATE TABLE T0230520 (
    -- columns: server/accountset/sql/columns/SettleBillLine.sql
);
CREATE UNIQUE INDEX IX_T0230520_Line ON T0230520 (DocEntry, DocIt);
