-- The cash plug-in's module forms (DllFile "till.dll"): the cash account
-- list with its initialisation (FCJI, object type 2150; the control
-- centre's "现金账户初始化" lkCSL06). The other codes of the library
-- (FCJL 2151, FCJC 2152, FCJD 2153, FCJW 2154, FCJG 2155, FCJP 2159) join
-- as their forms land.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('FCJI', '现金账户初始化', '现金账户初始化', NULL, 'till.dll', 'TTillInitBForm', NULL, 2150, NULL, '[B]', NULL, 0, NULL, 'lkCSL06');
