-- The opening receivables' entry form in the sales opening balances plug-in
-- (SPII); the control-centre link lkINT11 opens it through FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('SPII', '以往未清应收', '以往未清应收', NULL, 'salesopening.dll', 'TInitReceivableCForm', NULL, 8113, NULL, '[B]', NULL, 0, NULL, 'lkINT11');
-- Its node in the sales folder of the public tree; it opens the form on a
-- new opening receivable (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8C3F1D27-6B94-4E0A-9D52-A17E6B3C4F18}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '以往未清应收', 'SPII', 7, 'C', NULL, NULL, 8113, NULL, '[B]', 0);
-- The opening open deliveries' entry form (SPID); the control-centre link
-- lkINT12 opens it through FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('SPID', '以往未清发货', '以往未清发货', NULL, 'salesopening.dll', 'TInitDeliveryCForm', NULL, 8112, NULL, '[B]', NULL, 0, NULL, 'lkINT12');
-- Its node in the sales folder, after the opening receivables; it opens
-- the form on a new opening open delivery (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{9B2E6C41-D7A3-4E58-B1F9-2C64A8D0E37F}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '以往未清发货', 'SPID', 7, 'C', NULL, NULL, 8112, NULL, '[B]', 0);
