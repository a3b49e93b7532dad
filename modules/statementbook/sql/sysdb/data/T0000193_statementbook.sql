-- The statement templates' constant rows go with the templates' base data.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0200095', 0, 1, NULL, NULL, NULL, '1110178');
