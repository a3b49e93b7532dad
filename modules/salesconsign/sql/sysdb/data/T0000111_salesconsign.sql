-- The consignment delivery's node in the sales folder of the public tree;
-- it opens the form on a new consignment delivery (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8A41C3E6-2F7D-4B95-9E08-6C1D7B3F5A29}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '代销发货', 'SPFE', 4, 'C', NULL, NULL, 8106, NULL, '[B]', 0);
