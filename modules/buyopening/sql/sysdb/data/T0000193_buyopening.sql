-- The opening payables' table, full backups only (the opening open
-- receipts live in the receipt tables, listed with them).
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0331300', 0, 0, NULL, NULL, NULL, '1110178');
