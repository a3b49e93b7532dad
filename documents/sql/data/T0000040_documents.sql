-- Sales return ids: the greatest DocEntry of T0810400 plus 1 (10000 in an
-- empty table), so ids stay unique after a template or backup brought rows.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8104', 'T0810400', 'DocEntry', 1, 0);
-- Sales order and quotation ids, the same way (T0810100, T0810500).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8101', 'T0810100', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8105', 'T0810500', 'DocEntry', 1, 0);
