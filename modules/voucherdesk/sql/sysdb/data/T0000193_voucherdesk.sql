-- Backup levels of the chart of accounts, the check items and the general
-- ledger: the check-item types and their columns are initial data (type 0
-- is the system's), the chart, its types and rules, the categories, items,
-- cash and bank accounts and statement account links are base data;
-- vouchers, templates and balances are in full backups only.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0102051', 1, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0102052', 1, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0102010', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0102011', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0102015', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211001', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0102053', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0102055', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0102056', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0102057', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0200098', 0, 1, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0210100', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0210110', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0210111', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0210120', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0210200', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0210220', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211007', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211008', 0, 0, NULL, NULL, NULL, '1110178');
-- The check-item start balances the period close rebuilds the start period from.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211018', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0210010', 0, 1, NULL, NULL, NULL, '1110178');
-- Voucher deletion clean-up: the write-off and reconciliation records and
-- the journal lines go with the vouchers (full backups); the cashier list
-- is base data.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0210191', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0210192', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211200', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211300', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211400', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211500', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0211100', 0, 1, NULL, NULL, NULL, '1110178');
