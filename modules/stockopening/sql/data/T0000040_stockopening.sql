-- Opening stock ids (T0350900).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3509', 'T0350900', 'DocEntry', 1, 0);
