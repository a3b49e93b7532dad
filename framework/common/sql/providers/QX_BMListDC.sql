-- SysTag: QX
-- SqlTag: BMListDC
-- rights: open

-- Sales distribution channels for look-ups (read only; their code-table
-- dialog writes them through QX_DefSalDC).
SELECT DCCode, DCName, Status, Remark
FROM T0108102
