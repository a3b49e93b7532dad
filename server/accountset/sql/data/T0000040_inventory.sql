-- Ids of the inventory and production bills: the greatest DocEntry of their
-- header table plus 1 (10000 in an empty table).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3503', 'T0350300', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3504', 'T0350400', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3505', 'T0350500', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3506', 'T0350600', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3511', 'T0351100', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3516', 'T0351600', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3517', 'T0351700', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3526', 'T0352600', 'DocEntry', 1, 0);
