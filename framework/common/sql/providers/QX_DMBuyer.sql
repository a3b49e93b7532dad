-- SysTag: QX
-- SqlTag: DMBuyer
-- rights: 1312 | open
-- update: TableName=T0103021 | UpdateMode=1 | UpdateFieldList=BuyerID,POCode,FTCode,BeginDate,EndDate,BuyerRemark | KeyFieldList=BuyerID,POCode

-- Buyers, one row per employee and purchase organisation, with the
-- employee's code, name, title and contact fields (written through
-- QX_DMEmployee in the buyer's transaction) and the organisation's
-- department code and person in charge. Remark is the buyer's remark under
-- the name the quick find uses; RowID keys the list's rows.
SELECT BuyerID, EmpID, POCode, FTCode, EmpCode, EmpName, EmpTitle, SexCa, Birthday, BeginDate, EndDate, BsPhone, BsExt,
       BsEmail, QQ1, QQ2, MSN, EMail, EMail2, Location, MainPage, HmPhone, BuyerRemark, DeptCode, Prin, Remark, RowID
FROM (SELECT B.BuyerID, ISNULL(E.EmpID, -1) AS EmpID, B.POCode, B.FTCode, E.EmpCode, E.EmpName, E.EmpTitle, E.SexCa,
             E.Birthday, B.BeginDate, B.EndDate, E.BsPhone, E.BsExt, E.BsEmail, E.QQ1, E.QQ2, E.MSN, E.EMail, E.EMail2,
             E.Location, E.MainPage, E.HmPhone, B.BuyerRemark, D.DeptCode, D.Prin, B.BuyerRemark AS Remark,
             CAST(B.BuyerID AS nvarchar(12)) + ':' + B.POCode AS RowID
      FROM T0103021 B
      LEFT JOIN T0100025 E ON E.EmpID = B.BuyerID
      LEFT JOIN T0103020 O ON O.POCode = B.POCode
      LEFT JOIN T0100020 D ON D.DeptID = O.PODeptID) TX
