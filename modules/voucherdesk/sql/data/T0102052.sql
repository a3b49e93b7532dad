-- The columns of the cash-flow items (type 0): the three fixed columns and
-- the direction DacvDC ("D" inflow, "C" outflow).
INSERT INTO T0102052 (ACheckID, FieldName, RowID, NumID, FieldDesc, FieldType, Fieldlength, FieldIndex, FieldWidth, IsEnter, IsShow)
VALUES (0, 'DacvCode', 1, 1, '项目编号', 'S', 20, 1, 90, 1, 1);
INSERT INTO T0102052 (ACheckID, FieldName, RowID, NumID, FieldDesc, FieldType, Fieldlength, FieldIndex, FieldWidth, IsEnter, IsShow)
VALUES (0, 'DacvName', 2, 2, '项目名称', 'S', 129, 2, 320, 1, 1);
INSERT INTO T0102052 (ACheckID, FieldName, RowID, NumID, FieldDesc, FieldType, Fieldlength, FieldIndex, FieldWidth, IsEnter, IsShow)
VALUES (0, 'DacvLevel', 3, 3, '项目分类', 'S', 50, 3, 260, 1, 1);
INSERT INTO T0102052 (ACheckID, FieldName, RowID, NumID, FieldDesc, FieldType, Fieldlength, FieldIndex, FieldWidth, IsEnter, IsShow)
VALUES (0, 'DacvDC', 4, 4, '方向', 'S', 1, 4, 60, 1, 1);
