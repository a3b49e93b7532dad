-- The purchase query lists of the purchase extensions plug-in, coded
-- "P0nn" in the plug-in's registration order (P012 and P039 stay free for
-- the payables ageing detail and the supplier statement): the document
-- list P001, the summary query P002 and the detail query P003.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P001', '采购凭证清单', '采购凭证清单', NULL, 'buyplus.dll', 'TPurEnterBForm', NULL, 3398, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P002', '采购概要', '采购概要', NULL, 'buyplus.dll', 'TPurGeneralBForm', NULL, 3362, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P003', '采购明细', '采购明细', NULL, 'buyplus.dll', 'TPurDetailBForm', NULL, 3367, NULL, '[B]', NULL, 0, NULL, NULL);
-- Their nodes in the purchase folder of the public tree, after the documents.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6D2A9F13-4B7E-4C58-A1E3-8F0C5B2D7E49}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '采购凭证清单', 'P001', 20, 'B', NULL, NULL, 3398, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{2E8C4B71-9A3D-4F16-B5E0-7C1D3A9F6B28}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '采购概要', 'P002', 21, 'B', NULL, NULL, 3362, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{A41F7D2C-5E9B-4A83-9C6D-0B2E8F3A1D57}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '采购明细', 'P003', 22, 'B', NULL, NULL, 3367, NULL, '[B]', 0);
-- The purchase follow-up lists (i126): orders waiting for receipt P004
-- (3397), receipts not invoiced P005 (3336), the payables list P006 (3337),
-- the supplier payment records P007 (3338) and the supplier statement P039
-- (3339, the code the balance tables open it by), with their nodes in the
-- purchase folder after the queries.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P004', '待收货采购清单', '待收货采购清单', NULL, 'buyplus.dll', 'TPurWaitdlvBForm', NULL, 3397, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P005', '未开票收货清单', '未开票收货清单', NULL, 'buyplus.dll', 'TPurWaitInvoiceBForm', NULL, 3336, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P006', '应付款清单', '应付款清单', NULL, 'buyplus.dll', 'TPurWaitPaymentBForm', NULL, 3337, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P007', '采购付款记录', '采购付款记录', NULL, 'buyplus.dll', 'TPurPaymentBForm', NULL, 3338, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P039', '供应商对账单', '供应商对账单', NULL, 'buyplus.dll', 'TPurPaymentCheckBForm', NULL, 3339, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B8E1D42-6A3F-4C97-9D2B-3E7F0A5C8D16}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '待收货采购清单', 'P004', 23, 'B', NULL, NULL, 3397, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8D2C7F59-1E4A-4B36-A7C0-9F3E5B1D6A27}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '未开票收货清单', 'P005', 24, 'B', NULL, NULL, 3336, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3F6A9B27-4C1D-4E58-B2A9-7D0C3E8F5B41}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '应付款清单', 'P006', 25, 'B', NULL, NULL, 3337, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C4E1B853-7D2A-4F69-8B3E-1A6D9C0F2E75}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '采购付款记录', 'P007', 26, 'B', NULL, NULL, 3338, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{E9A3D716-2B5C-4A8F-9E1D-6C4B7F0A3D92}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '供应商对账单', 'P039', 27, 'B', NULL, NULL, 3339, NULL, '[B]', 0);
