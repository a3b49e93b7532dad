-- Full backups only: the batch and serial records, the stock issues to
-- customers and suppliers, and the source documents they take lines from
-- (kept with the bills that moved their stock and open quantities).
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0101070', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0101071', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0101072', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0101075', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0101076', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0101077', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0330300', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0330320', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0330400', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0330420', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0330700', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0330720', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0351200', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0351220', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0351300', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0351320', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0352200', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0352220', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0352300', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0352320', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0810100', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0810120', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0810200', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0810220', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0810300', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0810320', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0810600', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0810620', 0, 0, NULL, NULL, NULL, '1110178');
