-- The purchase credit note's entry form in the purchase credit note
-- plug-in (PULC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('PULC', '贷项账单', '采购贷项', NULL, 'buycredits.dll', 'TPurLoanNoteCForm', NULL, 3307, NULL, '[B]', NULL, 0, NULL, NULL);
