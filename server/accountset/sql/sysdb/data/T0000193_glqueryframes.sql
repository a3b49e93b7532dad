-- The multi-column ledger layouts are base data (kept with the chart they
-- name).
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0200091', 0, 1, NULL, NULL, NULL, '1110178');
-- Their columns go with them.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0200092', 0, 1, NULL, NULL, NULL, '1110178');
