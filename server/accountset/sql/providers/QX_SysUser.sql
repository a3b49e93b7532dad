-- SysTag: QX
-- SqlTag: SysUser
-- rights: open

-- The users without their stored passwords.
SELECT UserID, UserName, EmpID, UserGroup, UserDocID, UserDocID2, Manager
FROM T0010010
