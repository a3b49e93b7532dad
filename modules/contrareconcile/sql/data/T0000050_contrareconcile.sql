-- The current-account forms, of the tab "账务处理": the write-off (2041)
-- lists and clears voucher lines through QX_FinGLComeGoCheck, the
-- statement (2042) and the ageing analysis (2043) read QX_FinGLComeGoList
-- and QX_FinGLComeGoDays; the rights lines of those providers name these
-- types, so a group's level on a form is its level on the rows.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2041, 'F041', '往来核销', '总账往来核销', 'QX_FinGLComeGoCheck', 0, 2041, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2042, 'F042', '往来对账单', '总账往来对账单', 'QX_FinGLComeGoList', 0, 2042, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2043, 'F043', '账龄分析表', '总账账龄分析表', 'QX_FinGLComeGoDays', 0, 2043, 0, 'G', 1, '1111');
