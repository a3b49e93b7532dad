-- Backup level of the carry-forward set-up (period-end runs): base data,
-- like the chart its rows name.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211009', 0, 1, NULL, NULL, NULL, '1110178');
