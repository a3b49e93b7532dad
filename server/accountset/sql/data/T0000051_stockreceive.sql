-- Document types of other stock receipts; the posting account of a type is
-- set in the posting-account dialog.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3511, '01', '其他入库');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3511, '02', '盘盈入库');
