-- The sales order's node in the sales folder of the public tree; it opens
-- the form on a new order (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8B1F4D62-3A95-4C7E-9E20-5D6A7C1B8F43}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '销售订单', 'SPOC', 2, 'C', NULL, NULL, 8101, NULL, '[B]', 0);
