-- The retail sale's node in the sales folder of the public tree; it opens
-- the form on a new retail sale (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5C31E53E-0593-4729-AF0C-29AA0705A49E}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '零售单', 'SPBC', 8, 'C', NULL, NULL, 8109, NULL, '[B]', 0);
