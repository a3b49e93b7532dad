-- Backup levels of the chart's version row (T0102019): in no level's rows
-- (a restored set makes its own, above any Version of the set it came from).
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0102019', 0, 0, NULL, NULL, NULL, '1110178');
