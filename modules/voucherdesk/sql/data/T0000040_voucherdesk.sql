-- Entity classes of the chart of accounts and the check items: each id is
-- the greatest id of its table plus 1 (10000 in an empty table), so ids
-- stay unique after a template or backup brought rows in.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'AccountID', 'T0102010', 'AcctID', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'T0102051', 'T0102051', 'ACheckID', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'T0102053', 'T0102053', 'DacvLevel', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'T0102055', 'T0102055', 'DacvID', 1, 0);
-- GL voucher ids: the greatest T0210100.DocEntry plus 1 (10000 in an empty
-- table).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2101', 'T0210100', 'DocEntry', 1, 0);
-- Voucher template ids: the greatest T0210200.DocEntry plus 1 (10000 in an
-- empty table).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2102', 'T0210200', 'DocEntry', 1, 0);
-- Current-account write-offs: the write-off id (shared by the rows of one
-- write-off) and the history row's own id, each the greatest stored plus 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'T0210191', 'T0210191', 'ComeAndGoCheckID', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'T0210191Record', 'T0210191', 'RecordID', 1, 0);
