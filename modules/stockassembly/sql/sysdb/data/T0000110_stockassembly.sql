-- The form conversion's entry form in the form conversion plug-in (WHBC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHBC', '形态转换单', '形态转换单', NULL, 'stockassembly.dll', 'TInvBuiltupCForm', NULL, 3505, NULL, '[B]', NULL, 0);
