-- The other stock issue: its entry form in the stock issue plug-in.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHOI', '内部出库单', '其他出库单', NULL, 'stockissue.dll', 'TInvOutMForm', NULL, 3521, NULL, '[B]', NULL, 0);
