-- The opening stock's entry form in the stock opening plug-in (WHIE).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse)
VALUES ('WHIE', '存货期初入库', '存货期初入库', NULL, 'stockopening.dll', 'TInitIntoCForm', NULL, 3509, NULL, '[B]', NULL, 0);
-- Its node in the stock folder of the public tree, after the serial
-- bookings; it opens the form on a new document (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8D4D9C4D-2A14-482F-B526-EEA07F785B6B}', '{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, '存货期初入库', 'WHIE', 11, 'C', NULL, NULL, 3509, NULL, '[B]', 0);
