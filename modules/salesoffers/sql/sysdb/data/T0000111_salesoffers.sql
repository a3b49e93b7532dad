-- The sales quotation's node in the sales folder of the public tree; it
-- opens the form on a new quotation (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{74CEAC92-068F-444C-B70D-10247E8E815C}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '销售报价', 'SPQC', 0, 'C', NULL, NULL, 8105, NULL, '[B]', 0);
