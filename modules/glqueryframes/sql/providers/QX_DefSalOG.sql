-- SysTag: QX
-- SqlTag: DefSalOG
-- rights: open

-- Sales organisations (T0108101): their names for the auxiliary-item
-- books, whose batches name the organisations of the balance rows.
SELECT OGCode, OGName
FROM T0108101
