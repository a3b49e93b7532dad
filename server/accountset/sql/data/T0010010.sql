-- The reserved super user that every account set holds; no password until
-- one is set (NULL Password means none). It is the set's manager, with the
-- built-in access definition 1 and default-value set 1.
INSERT INTO T0010010 (UserID, UserName, Password, RightNUM, EmpID, UserGroup, UserDocID, UserDocID2, Manager, DefValues)
VALUES ('cc2f56e1-f4fd-4389-95b5-b9268d4286b2', 'Administrator', NULL, NULL, 0, 0, 1, 0, 1, 1);
