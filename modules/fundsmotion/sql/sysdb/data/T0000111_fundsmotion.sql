-- The cash-flow modules in the general-ledger folder of the public tree,
-- after the statements (Sort 39 to 43): the statement (44), the query (45)
-- and the opening values (46).
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5D2A8E41-7C3F-4B96-A1E0-83F6C2D9B083}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '现金流量表', 'F083', 44, NULL, NULL, NULL, 2083, NULL, '[B]', 0);
-- The opening values after the statement.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{E17F3B92-6A0C-4D28-9E45-C7B2185F0085}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '现金流量初始数据', 'F085', 46, NULL, NULL, NULL, 2085, NULL, '[B]', 0);
-- The query after the statement.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8B4C1F07-2E9D-4A53-B6F8-19D0E7A4C084}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '现金流量查询', 'F084', 45, NULL, NULL, NULL, 2084, NULL, '[B]', 0);
