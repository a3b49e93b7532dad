-- Backup list: the purchase order's lines and expense rows (its header
-- T0330100 is listed with the finance tables).
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0330120', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0330130', 0, 0, NULL, NULL, NULL, '1110178');
-- The purchase requisition's header and lines, which the orders take from.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0330800', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0330820', 0, 0, NULL, NULL, NULL, '1110178');
