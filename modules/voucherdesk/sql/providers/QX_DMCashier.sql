-- SysTag: QX
-- SqlTag: DMCashier
-- rights: 2005 | open
-- update: TableName=T0211100 | UpdateMode=1 | UpdateFieldList=CashierID,CashierCertificate,BeginDate,CashierRemark,Frozen,EndDate | KeyFieldList=CashierID

-- The cashiers with their employee's data: the voucher approval's check
-- that the user's employee is an unfrozen cashier reads it, the cashiers'
-- register writes the register row (the employee row goes through
-- QX_DMEmployee in the same transaction).
SELECT CashierID, EmpID, EmpCode, EmpTitle, EmpName, CashierCertificate, BsPhone, BsExt, BsEmail, BeginDate,
       CashierRemark, Frozen, EndDate, Remark
FROM (SELECT TA.CashierID, E.EmpID, E.EmpCode, E.EmpTitle, E.EmpName, TA.CashierCertificate, E.BsPhone, E.BsExt,
             E.BsEmail, TA.BeginDate, TA.CashierRemark, TA.Frozen, TA.EndDate, TA.Remark
      FROM T0211100 TA LEFT JOIN T0100025 E ON E.EmpID = TA.CashierID) TX
