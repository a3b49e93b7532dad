-- SysTag: QX
-- SqlTag: PURDocRequisition
-- rights: 3308 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0330800 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocType, UserDocID, Printed, DocDate, DocStatus, StatusDesc, FTCode,
       DeptID, ProposerID, DirectorID, DocCur, Project, DocTotal, MakerID, Maker, MakeDate, Modifier, ModifierID,
       ModifiyDate, Ratifier, RatifierID, ApproveDate, UpdOpening, Remark, DeptName, Proposer
FROM (SELECT H.DocEntry, H.ObjType, H.DocNum, H.NumCa, H.HandWrtten, H.DocType, H.UserDocID, H.Printed, H.DocDate,
             H.DocStatus, H.StatusDesc, H.FTCode, H.DeptID, H.ProposerID, H.DirectorID, H.DocCur, H.Project, H.DocTotal,
             H.MakerID, H.Maker, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID,
             H.ApproveDate, H.UpdOpening, H.Remark,
             CAST((SELECT MAX(D.DeptName) FROM T0100020 D WHERE D.DeptID = H.DeptID) AS nvarchar(100)) AS DeptName,
             CAST((SELECT MAX(E.EmpName) FROM T0100025 E WHERE E.EmpID = H.ProposerID) AS nvarchar(50)) AS Proposer
      FROM T0330800 H) Q
-- Purchase requisition headers (3308): the entry form's header, its
-- navigation and its finder, with the names of the department and the
-- requester. A derived table, so conditions name every column
-- unqualified; the update writes only T0330800's columns and carries every
-- old value in its WHERE clause. A requisition is never cancelled,
-- restored or closed: the state refusals hold at every level.
