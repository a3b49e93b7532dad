-- SysTag: QX
-- SqlTag: FINOpeningBalanceCheck
-- rights: 2003 | guarded
-- reads: T0211007, T0211018

-- The opening balance save's check (the session's #TInitCheck, filled by
-- the entry's batch OB_cmCheck.sql in the save's transaction): Changed,
-- the stored balance rows that differ from the load; Cleared, the item
-- openings with a cleared amount (the clear's check).
SELECT Changed, Cleared FROM #TInitCheck
