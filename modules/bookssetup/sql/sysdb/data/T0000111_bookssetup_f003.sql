-- The opening balances' node in the public tree's folder "基础资料", right
-- after the chart of accounts (Sort 10).
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B1E2C90-6A44-4D1B-9C2E-2003F0030001}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '会计科目余额初始化', 'F003', 11, 'B', NULL, NULL, 2003, NULL, '[B]', 0);
