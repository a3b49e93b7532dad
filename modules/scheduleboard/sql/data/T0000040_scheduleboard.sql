-- Master production schedule ids: the greatest DocEntry of T0710100 plus 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '7101', 'T0710100', 'DocEntry', 1, 0);
