-- The requisition's nodes in the purchase folder of the public tree: the
-- entry form on a new requisition (mode "C") and the sourcing browse.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3E0B7A52-61C4-4F0D-9A8E-7D25C1B94F36}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '采购申请', 'PURC', 7, 'C', NULL, NULL, 3308, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{9C4D2E81-B3F7-4A65-8E19-0F6A7B3C5D24}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '采购申请货源确认', 'PURB', 8, 'B', NULL, NULL, 3371, NULL, '[B]', 0);
