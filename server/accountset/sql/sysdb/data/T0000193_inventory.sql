-- Full backups only: the inventory and production bills.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0350300', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0350320', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0350400', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0350420', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0350500', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0350520', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0350600', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0350620', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0351100', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0351120', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0351600', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0351620', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0351700', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0351720', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0352600', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0352620', 0, 0, NULL, NULL, NULL, '1110178');
