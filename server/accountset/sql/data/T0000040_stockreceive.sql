-- Stock receipt from supplier / customer ids: the greatest DocEntry of
-- T0351200 / T0351300 plus 1 (10000 in an empty table).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3512', 'T0351200', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3513', 'T0351300', 'DocEntry', 1, 0);
