-- The customer list in the folder "基础资料" of the public tree, after the
-- item master's nodes.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{682D5778-21CC-40E7-BF6B-DED84E00CF1E}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '客户', 'SDCU', 11, 'B', NULL, NULL, 1810, NULL, '[B]', 0);
