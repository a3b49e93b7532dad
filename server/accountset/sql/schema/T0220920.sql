-- 应付冲销 lines (2209): one per written-off item or manual line: its
-- account, its side (ItDebit/ItCredit, one of them), the signed amount
-- ItTotal (credit lines positive, debit lines negative) and the
-- written-off document (Base*) with the amount settled in its currency
-- (ItDocTotalFC) and in local currency (ItDocTotal). The columns are the
-- settlement documents' lines (T0220220).
CREATE TABLE T0220920 (
    -- columns: server/accountset/sql/columns/SettleLine.sql supplier
    ItDebit numeric(19,6) NULL,
    ItCredit numeric(19,6) NULL,
    ItDebitFC numeric(19,6) NULL,
    ItCreditFC numeric(19,6) NULL
);
CREATE UNIQUE INDEX IX_T0220920_Line ON T0220920 (DocEntry, DocIt);
CREATE INDEX IX_T0220920_Base ON T0220920 (BaseEntry, BaseType);
