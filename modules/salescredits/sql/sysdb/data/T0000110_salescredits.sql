-- The sales credit note's entry form in the sales credit note plug-in
-- (SPLC); the control-centre link "贷项账单" (lkSAT09) opens it through
-- FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('SPLC', '贷项账单', '销售贷项', NULL, 'salescredits.dll', 'TSalLoanNoteCForm', NULL, 8107, NULL, '[B]', NULL, 0, NULL, 'lkSAT09');
