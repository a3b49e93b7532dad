-- SysTag: QX
-- SqlTag: FINAutoPostForItValue
-- rights: 2054 | guarded
-- reads: T0100000, T0102000, T0102010, T0210100, T0210120, T0211007, T0211008

SELECT *
FROM #TGLItemAutoPost
-- The automatic transfer's check-item values of one formula term
-- (#TGLItemAutoPost, filled by the run's check-item value batch): per
-- account of the term's subtree, period and the term's chosen check items,
-- whose columns the batch gives (only those the term sets).
