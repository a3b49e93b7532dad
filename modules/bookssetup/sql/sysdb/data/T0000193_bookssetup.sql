-- Backup levels of the finance set-up's tables: bank groups and the
-- accountants' register are base data; the version row of the opening
-- balances (T0211019) is in no level's rows (a backup leaves it out: a
-- restored set makes its own).
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0100050', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211110', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211019', 0, 0, NULL, NULL, NULL, '1110178');
