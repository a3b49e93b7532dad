-- SysTag: QX
-- SqlTag: FINOpeningBalanceCheck
-- rights: 2003 | guarded
-- reads: T0211007, T0211018

-- The opening balance save's check (the session's #TInitCheck, filled by
-- the entry's batch OB_cmCheck.sql in the save's transaction): Changed,
-- the stored balance rows that differ from the load; Cleared, the item
-- openings with a cleared amount (the clear's check); LastPeriod, the
-- last period with balance rows of the currency.
SELECT Changed, Cleared, LastPeriod FROM #TInitCheck
