-- Backup level of the cash-flow openings: business data, as the check-item
-- openings.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211006', 0, 0, NULL, NULL, NULL, '1110178');
