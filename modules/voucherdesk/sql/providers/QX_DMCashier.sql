-- SysTag: QX
-- SqlTag: DMCashier
-- rights: open

SELECT CashierID, Frozen, EmpCode, EmpName, Remark
FROM (SELECT TA.CashierID, TA.Frozen, E.EmpCode, E.EmpName, TA.Remark
      FROM T0211100 TA LEFT JOIN T0100025 E ON E.EmpID = TA.CashierID) TX
-- The cashiers, with the code and name of their employee: the voucher
-- approval's check that the user's employee is an unfrozen cashier. Read
-- only: no session writes the list through it.
