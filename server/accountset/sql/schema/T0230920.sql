-- 应收冲销 lines (2309): one per written-off item or manual line: its
-- account, its side (ItDebit/ItCredit, one of them), the signed amount
-- ItTotal (receivable side positive, payable side negative) and the
-- written-off document (Base*) with the amount settled in its currency
-- (ItDocTotalFC) and in local currency (ItDocTotal). The columns are the
-- settlement documents' lines (T0230220).
CREATE TABLE T0230920 (
    -- columns: server/accountset/sql/columns/SettleLine.sql customer
    ItDebit numeric(19,6) NULL,
    ItCredit numeric(19,6) NULL,
    ItDebitFC numeric(19,6) NULL,
    ItCreditFC numeric(19,6) NULL
);
CREATE UNIQUE INDEX IX_T0230920_Line ON T0230920 (DocEntry, DocIt);
CREATE INDEX IX_T0230920_Base ON T0230920 (BaseEntry, BaseType);
