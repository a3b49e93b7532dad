-- Sales invoice and credit note ids: the greatest DocEntry of their header
-- table plus 1 (10000 in an empty table).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8103', 'T0810300', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8107', 'T0810700', 'DocEntry', 1, 0);
