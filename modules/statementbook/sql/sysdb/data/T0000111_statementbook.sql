-- The statements' nodes in the general-ledger folder of the public tree,
-- after the books and balance tables (Sort up to 38): the balance sheet,
-- the profit statement, the profit distribution and the other statements.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6B1E0F2A-91C4-4D7B-A3E5-2F8C7D4B9061}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '资产负债表', 'F091', 40, NULL, NULL, NULL, 2091, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C27D4E85-0A3B-4F19-8E62-5D91B0A7F362}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '利润表', 'F092', 41, NULL, NULL, NULL, 2092, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{9F83A1D6-5E27-4C0B-B4F8-6A13E92D0C47}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '利润分配表', 'F093', 42, NULL, NULL, NULL, 2093, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3A5C7E90-B2D4-4F61-8A0C-E4F6B8D1A253}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '财务其它报表', 'F095', 43, NULL, NULL, NULL, 2095, NULL, '[B]', 0);
-- The statement templates, before the statements.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{D4A81C36-7B2E-4E95-9F0D-1C6B3A85E724}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '财务报表模板', 'F090', 39, NULL, NULL, NULL, 2090, NULL, '[B]', 0);
