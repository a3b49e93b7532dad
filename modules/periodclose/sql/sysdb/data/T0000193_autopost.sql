-- Automatic transfers: the definitions, their lines and formula terms are
-- base data (set-up kept with the chart they name).
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211010', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211011', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211012', 0, 1, NULL, NULL, NULL, '1110178');
