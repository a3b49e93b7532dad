-- Sales return ids: the greatest DocEntry of T0810400 plus 1 (10000 in an
-- empty table), so ids stay unique after a template or backup brought rows.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8104', 'T0810400', 'DocEntry', 1, 0);
