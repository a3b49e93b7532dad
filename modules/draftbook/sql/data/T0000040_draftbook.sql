-- Entity classes of the cheque books and their cheques and ranges: the
-- greatest id of the table plus 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'CheckGroupID', 'T0211810', 'CheckGroupID', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'CheckID', 'T0211800', 'CheckID', 1, 0);
