-- The pre-billing document's node in the sales folder of the public tree;
-- it opens the form on a new pre-billing document (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8E5D2F0A-6B41-4C7E-9A3D-2F1B7C6E4D58}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '预留账单', 'SPPC', 7, 'C', NULL, NULL, 8108, NULL, '[B]', 0);
