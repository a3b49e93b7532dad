-- The tables of the document posting by backup level. Base data: the item
-- groups and the fee items (with the items and tax codes). Full backups
-- only: the current-account records and the sales invoices' fee lines and
-- credit notes (kept with the documents and vouchers that wrote them).
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0100047', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0101000', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0101051', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0101052', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0810330', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0810700', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0810720', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0810730', 0, 0, NULL, NULL, NULL, '1110178');
