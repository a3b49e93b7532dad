-- SysTag: QX
-- SqlTag: ChartVersion
-- rights: open

-- The version row of the chart's account tree (T0102019, see
-- server/core/accountsets/ChartVersion.h). Open to every session: every
-- load of a ledger book reads it to tell whether its kept roll-up map still
-- stands, and every statement that changes the tree writes it through the
-- account set's triggers, whatever the session's rights; it holds no
-- account data.
SELECT DefID, Version FROM T0102019
