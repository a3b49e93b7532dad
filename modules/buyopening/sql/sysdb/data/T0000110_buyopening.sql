-- The purchase opening balances plug-in: the opening open receipts' entry
-- form (PUID) and the opening payables' (PUII).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('PUID', '以往未清收货', '以往未清收货', NULL, 'buyopening.dll', 'TInitReceiptCForm', NULL, 3312, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('PUII', '以往未清应付', '以往未清应付', NULL, 'buyopening.dll', 'TInitPayableCForm', NULL, 3313, NULL, '[B]', NULL, 0, NULL, NULL);
-- Their nodes in the purchase folder of the public tree, after the
-- requisitions; each opens its form on a new document (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{14B46FA6-D6D1-460C-8270-8575541CA125}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '以往未清收货', 'PUID', 9, 'C', NULL, NULL, 3312, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{96C8DA79-717D-49CA-86F8-97AAEE0710CC}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '以往未清应付', 'PUII', 10, 'C', NULL, NULL, 3313, NULL, '[B]', 0);
