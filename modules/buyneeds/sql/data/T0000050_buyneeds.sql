-- The purchase requisition (tab "P" of the rights dialog), a planning bill
-- over QX_PURDocRequisition with the default line quantity rules, and the
-- sourcing confirmation of its lines (3371, rights only: what a buyer may
-- confirm in the sourcing browse, QX_PURDocRequisitionList).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (3308, 'PURC', '采购申请', '采购申请', 'QX_PURDocRequisition', 1, 3308, 0, 'P', 1, '1111', 'Q', 'U', 'Q');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3371, 'PURB', '采购申请货源确认', '采购申请货源确认', 'QX_PURDocRequisitionList', 0, 3371, 0, 'P', 1, '1111');
