-- The built-in access definition: no condition on any object.
INSERT INTO T0010030 (UserDocID, UDDesc, Remark, UDLCode) VALUES (1, '无凭证访问控制', '系统内置，不限制访问', NULL);
