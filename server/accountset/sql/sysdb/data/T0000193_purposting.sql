-- The purchase documents' tables of the posting, full backups only: the
-- receipt lines and the expense rows of invoices and credit notes (kept
-- with the documents and vouchers that wrote them).
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0330220', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0330330', 0, 0, NULL, NULL, NULL, '1110178');
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0330730', 0, 0, NULL, NULL, NULL, '1110178');
-- The receipt's expense rows, full backups only, as the invoice's.
INSERT INTO T0000193 (TableName, InitTag, BaseTag, InitWhere, BaseWhere, ObjType, DBVer) VALUES ('T0330230', 0, 0, NULL, NULL, NULL, '1110178');
