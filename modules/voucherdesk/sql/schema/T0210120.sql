-- GL voucher lines: one amount side per line. ItDebit/ItCredit are base
-- amounts, ItDebitFC/ItCreditFC/ItTotalFC line-currency amounts; DefRef1 to
-- DefRef8 name the check items (T0102055) of the user-defined slots.
-- ItBalance/ItBalanceFC: the part of the line's amount cleared so far by
-- current-account write-offs (the sum of its T0210191 rows); ComeAndGoTag is
-- set exactly when the whole amount is cleared. TaxID and BaseAmount: the
-- tax code of a tax line and the taxed amount it was computed on.
CREATE TABLE T0210120 (
    -- columns: server/accountset/sql/columns/VoucherLine.sql voucher
);
CREATE UNIQUE INDEX PK_T0210120 ON T0210120 (DocEntry, DocIt);
-- The balance look-ups read the lines of one account and currency; the
-- in-use tests of accounts use the leading column. A name of its own, so
-- the schema upgrade adds it to sets made with the one-column index.
CREATE INDEX IX_T0210120_AcctCur ON T0210120 (ItAcctID, ItCur, DocEntry);
-- The check-item balances of the period end name each organisation group
-- by the name its lines keep (QX_PeriodCloseItemBalanceALL looks it up per
-- balance row): without this index every row scanned all lines.
CREATE INDEX IX_T0210120_OGCode ON T0210120 (OGCode);
-- The write-off list and the statement read the lines of one current
-- account, open (ComeAndGoTag 0) or all.
CREATE INDEX IX_T0210120_ComeGo ON T0210120 (ItAcctID, ComeAndGoTag);
-- The supplier's in-use check before a delete looks the supplier up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0210120_Supplier ON T0210120 (SupplierID) WHERE SupplierID IS NOT NULL;
-- The customer's in-use check before a delete looks the customer up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0210120_Customer ON T0210120 (CustomerID) WHERE CustomerID IS NOT NULL;
-- The period reset clears the carry-forward marks of the lines from its
-- period on (CarryForwardPeriod >= the period): only the lines of the
-- carry-forward vouchers hold a period, so the rows without one are left
-- out of the index and cost a voucher's save nothing.
CREATE INDEX IX_T0210120_CarryFwd ON T0210120 (CarryForwardPeriod) WHERE CarryForwardPeriod IS NOT NULL;
