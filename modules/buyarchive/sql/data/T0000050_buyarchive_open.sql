-- The open lists of the purchase records (tab "P"): the unsettled
-- prepayments (3334, QX_PurAdvanceList) and the open requisition lines
-- (3333, read through QX_PURDocRequisitionList); each keys a user group's
-- right to its list.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3334, 'P014', '未结算预付款清单', '未结算预付款清单', 'QX_PurAdvanceList', 0, 3334, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3333, 'P015', '待采购货品申请', '待采购货品申请', NULL, 0, 3333, 0, 'P', 1, '1111');
