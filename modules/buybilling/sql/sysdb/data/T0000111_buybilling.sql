-- The purchase invoice's node in the purchase folder of the public tree,
-- after the receipt; it opens the form on a new invoice (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B7A2E3C-91D4-4F6A-8C2B-3E7D19A4F0B6}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '采购账单', 'PUIC', 3, 'C', NULL, NULL, 3303, NULL, '[B]', 0);
