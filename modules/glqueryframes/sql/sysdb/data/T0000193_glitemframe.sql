-- The item types of the auxiliary-item books belong to the initial data.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0102058', 1, 0, NULL, NULL, NULL, '1110178');
