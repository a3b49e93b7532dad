-- The items' design pictures are base data of the item master.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0101018', 0, 1, NULL, NULL, NULL, '1110178');
