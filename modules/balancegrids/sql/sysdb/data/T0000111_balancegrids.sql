-- The balance tables' nodes in the general-ledger folder of the public tree,
-- after the ledger books (Sort 30, 31): the account balance table, the trial
-- balance, the account summary, the account daily report.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5887E948-65E6-4DE8-9BAE-5C4B9CEEB2BF}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '科目余额表', 'F071', 32, NULL, NULL, NULL, 2071, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{D83F71B9-47A9-4D8B-8670-F009ED64E28D}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '余额试算平衡表', 'F072', 33, NULL, NULL, NULL, 2072, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{09CE9E06-E069-4F91-89E6-45BB24A66651}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '科目汇总表', 'F075', 34, NULL, NULL, NULL, 2075, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{DA5303DB-A7B7-4272-9566-6F1D00EC7102}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '科目日报表', 'F073', 35, NULL, NULL, NULL, 2073, NULL, '[B]', 0);
