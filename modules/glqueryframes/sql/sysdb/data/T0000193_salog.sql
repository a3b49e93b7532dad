-- Sales organisations are master data: kept by base backups.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0108101', 0, 1, NULL, NULL, NULL, '1110178');
