-- The purchase order's node in the purchase folder of the public tree; it
-- opens the form on a new order (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{52DA14E9-BB93-4675-93D4-43045D720DA1}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '采购订单', 'PUOC', 1, 'C', NULL, NULL, 3301, NULL, '[B]', 0);
