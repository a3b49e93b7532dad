-- SysTag: QX
-- SqlTag: SysUser
-- rights: 1001 | open
-- update: TableName=T0010010 | UpdateMode=2 | UpdateFieldList=UserID,UserName,RightNUM,EmpID,EmpCode,EmpName,EmpTitle,Phone,Fax,Email,Remark,UserGroup,Manager,Lock,Stop,UserDocID,UserDocID2,DefValues,ModifyLimit,CostShowLimit,PriceShowLimit,CtrDocTotal,MaxDocTotal,MaxDisc,CtrQty,CtrCredit,CtrPrice,AccountingCaption,AccountingLimit | KeyFieldList=UserID

-- The users without their stored passwords. NewPassword is always empty
-- here: a save that brings a value in it (the hash GetPassword answers, or
-- empty for none) sets the stored password; one that leaves it keeps the
-- stored one. With the names of their group, access definitions and default-value
-- set for the list. Reads stay open: the console, the set-up commands and
-- the group list read a user's Manager flag and group through it. Rows are
-- written under the server's user guards.
SELECT U.UserID, U.UserName, CAST(NULL AS nvarchar(255)) AS NewPassword, U.RightNUM, U.EmpID, U.EmpCode, U.EmpName, U.EmpTitle, U.Phone, U.Fax, U.Email,
       U.Remark, U.UserGroup, U.Manager, U.Lock, U.Stop, U.UserDocID, U.UserDocID2, U.DefValues,
       U.ModifyLimit, U.CostShowLimit, U.PriceShowLimit, U.CTRDOCTOTAL AS CtrDocTotal, U.MAXDOCTOTAL AS MaxDocTotal,
       U.MAXDISC AS MaxDisc, U.CTRQTY AS CtrQty, U.CTRCREDIT AS CtrCredit, U.CTRPRICE AS CtrPrice,
       U.AccountingCaption, U.AccountingLimit,
       G.UGDesc, D1.UDDesc, D2.UDDesc AS UDDesc2, V.DefVDesc
FROM T0010010 U
LEFT JOIN T0010020 G ON G.UserGroup = U.UserGroup
LEFT JOIN T0010030 D1 ON D1.UserDocID = U.UserDocID
LEFT JOIN T0010030 D2 ON D2.UserDocID = U.UserDocID2
LEFT JOIN T0010040 V ON V.DefValues = U.DefValues
