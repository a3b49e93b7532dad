-- SysTag: QX
-- SqlTag: FINOpeningBalanceVersion
-- rights: open

-- The version row of the balance rows the opening balance entry shows
-- (T0211019, see server/core/accountsets/BalanceVersion.h). Open to every
-- session: on SQLite every statement that writes T0211007 or T0100000
-- reads it through the account set's triggers (a posting, a period close,
-- a roll), whatever the session's rights, and it holds no account data.
SELECT DefID, Version, Changed, StartPeriodID FROM T0211019
