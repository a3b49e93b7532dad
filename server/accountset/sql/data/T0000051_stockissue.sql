-- Document types of other stock issues; the posting account of a type is
-- set in the posting-account dialog.
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3521, '01', '领用');
