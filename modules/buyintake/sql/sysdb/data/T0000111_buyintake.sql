-- The purchase receipt's node in the purchase folder of the public tree,
-- after the order; it opens the form on a new receipt (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C604610B-7D75-4DDC-98FE-449E3B2D0D14}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '收货采购订单', 'PUDC', 2, 'C', NULL, NULL, 3302, NULL, '[B]', 0);
