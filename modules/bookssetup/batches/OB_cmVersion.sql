-- rights: 2003
-- writes: T0211019
-- The version of the stored rows (T0211019) the load's scope #TInitScope
-- holds, at a step of a save in its transaction, for the entry's
-- @PeriodID in '@CurrCode'. The account set's triggers mark the version
-- row Changed with every change of a balance row of the start period or
-- before and of the start period itself; only a save that knows its
-- snapshot equal to the stored rows gives a version out: it raises Version
-- and clears the mark, after its writes and with its rows taken again. A
-- scope holds a version only while its snapshot was equal to the stored
-- rows when that version was given out (or read unmarked by the load).
--   @Step 0, the entry's save, its rows found as loaded: gives one out.
--   @Step 1, before the by-item save writes the account's rows (it checks
--     no other): the scope keeps its version when it is the current one,
--     unmarked, else holds none.
--   @Step 2, after the by-item save: gives one out when the scope held one.
-- A version is the current one only while @PeriodID is the start period.
UPDATE #TInitScope SET Version = CASE WHEN Version = (SELECT V.Version FROM T0211019 V
        WHERE V.DefID = 1 AND V.Changed = 0 AND V.StartPeriodID = @PeriodID) THEN Version END
WHERE PeriodID = @PeriodID AND CurrCode = '@CurrCode' AND @Step = 1
UPDATE T0211019 SET Version = Version + 1, Changed = 0
WHERE DefID = 1 AND (@Step = 0 OR (@Step = 2 AND EXISTS (SELECT 1 FROM #TInitScope
    WHERE PeriodID = @PeriodID AND CurrCode = '@CurrCode' AND Version IS NOT NULL)))
UPDATE #TInitScope SET Version = (SELECT V.Version FROM T0211019 V
    WHERE V.DefID = 1 AND V.Changed = 0 AND V.StartPeriodID = @PeriodID)
WHERE PeriodID = @PeriodID AND CurrCode = '@CurrCode' AND (@Step = 0 OR (@Step = 2 AND Version IS NOT NULL))
