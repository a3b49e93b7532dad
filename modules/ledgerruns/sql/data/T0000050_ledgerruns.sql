-- The function objects of the period-end runs (tab "账务处理"): the reversal
-- run and the recurring voucher run. Full or draft right runs them; the
-- vouchers they make need the voucher's own right (2101), the templates'
-- next due day the template's (2102).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2161, 'FARR', '冲销凭证', '自动冲销凭证', 'QX_FINDocVoucher', 0, 2161, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2162, 'FARB', '经常性记账', '经常性凭证模板记账', 'QX_FINDocVTemplet', 0, 2162, 0, 'G', 1, '1111');
