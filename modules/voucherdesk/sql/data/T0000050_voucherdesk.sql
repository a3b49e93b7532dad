-- The function objects of the GL voucher and the voucher template (tab
-- "账务处理"); their line providers need level 1 or 2 on them to save. The
-- voucher is a document over QX_FINDocVoucher (module FAVC).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2101, 'FAVC', '会计凭证', '总账会计凭证', 'QX_FINDocVoucher', 1, 2101, 0, 'G', 1, '1111');
-- Voucher templates: a document over QX_FINDocVTemplet (module FAVT).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2102, 'FAVT', '凭证模板', '会计凭证模板', 'QX_FINDocVTemplet', 1, 2102, 0, 'G', 1, '1111');
-- The period-end exchange-rate adjustment, which writes the currencies'
-- adjustment rates.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2052, NULL, '期末调汇', '期末汇兑损益调整', NULL, 0, 2052, 0, 'G', 1, '1111');
-- GL journal: the list of voucher lines (module FAVB); level 0
-- on it lists nothing.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2171, 'FAVB', '会计分录序时簿', '总账会计分录序时簿', 'QX_FINDocVoucherListCurt', 0, 2171, 0, 'G', 1, '1111');
