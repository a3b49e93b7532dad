-- rights: 2091, 2092, 2093, 2095
-- reads: T0210100, T0210120, T0211009
-- Statements, movement sets: the vouchers of BeginPeriod..EndPeriod that
-- carry profit and loss forward (a line on an account named as a target,
-- DugAcctID, of T0211009), which the movement set leaves out whole. Read
-- from the targets through the lines' (ItAcctID, ItCur, DocEntry) index:
-- the lines of other accounts are never visited.
IF OBJECT_ID('tempdb..#TFinDugDoc') IS NOT NULL DROP TABLE #TFinDugDoc
CREATE TABLE #TFinDugDoc (DocEntry int NOT NULL)
INSERT INTO #TFinDugDoc (DocEntry)
SELECT DISTINCT L.DocEntry
FROM (SELECT DISTINCT DugAcctID FROM T0211009 WHERE DugAcctID IS NOT NULL) D
INNER JOIN T0210120 L ON L.ItAcctID = D.DugAcctID
INNER JOIN T0210100 H ON H.DocEntry = L.DocEntry
WHERE H.PeriodID >= @BeginPeriod AND H.PeriodID <= @EndPeriod
CREATE INDEX IX_TFinDugDoc ON #TFinDugDoc (DocEntry)
