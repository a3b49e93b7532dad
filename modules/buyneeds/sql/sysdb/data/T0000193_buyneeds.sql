-- Backup list: the material-plan demand the requisitions take from (the
-- requisition's own tables are listed with the purchase order's).
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0712020', 0, 0, NULL, NULL, NULL, '1110178');
