-- Backup level of the corresponding-currency columns of the journal lines:
-- base data, as the accounts they serve.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211003', 0, 1, NULL, NULL, NULL, '1110178');
-- Banks and bank accounts: base data.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0100051', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0100052', 0, 1, NULL, NULL, NULL, '1110178');
-- Cashier closings of the journal side: business data.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211002', 0, 0, NULL, NULL, NULL, '1110178');
-- Closings of the running ledger and the statement side: business data;
-- the running-ledger openings: as the accounts they open.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211004', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211005', 0, 0, NULL, NULL, NULL, '1110178');
-- Bank reconciliation groups: business data, as the lines they tag.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211600', 0, 0, NULL, NULL, NULL, '1110178');
-- Stored collation rows of the journal against the ledger: business data.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211700', 0, 0, NULL, NULL, NULL, '1110178');
