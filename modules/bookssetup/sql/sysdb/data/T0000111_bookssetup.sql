-- The chart of accounts in the public tree's folder "基础资料".
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B1E2C90-6A44-4D1B-9C2E-2001F0010001}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '科目主文件', 'F001', 10, 'B', NULL, NULL, 2001, NULL, '[B]', 0);
-- The posting-account settings and the voucher words in the same folder.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B1E2C90-6A44-4D1B-9C2E-2002F0020001}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '记账科目设定', 'F002', 70, 'B', NULL, NULL, 2002, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B1E2C90-6A44-4D1B-9C2E-2008F0080001}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '凭证字', 'F008', 80, 'B', NULL, NULL, 2008, NULL, '[B]', 0);
-- The two staff registers in the same folder.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B1E2C90-6A44-4D1B-9C2E-2004F0040001}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '财务会计', 'F004', 6, 'B', NULL, NULL, 2004, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B1E2C90-6A44-4D1B-9C2E-2005F0050001}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '出纳', 'F005', 7, 'B', NULL, NULL, 2005, NULL, '[B]', 0);
-- The banks and bank accounts in the same folder.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B1E2C90-6A44-4D1B-9C2E-2006F0060001}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '开户银行', 'F006', 8, 'B', NULL, NULL, 2006, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B1E2C90-6A44-4D1B-9C2E-2007F0070001}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '银行账户', 'F007', 9, 'B', NULL, NULL, 2007, NULL, '[B]', 0);
