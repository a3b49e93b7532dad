-- Stock issue to customer / supplier ids: the greatest DocEntry of T0352200
-- / T0352300 plus 1 (10000 in an empty table).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3522', 'T0352200', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3523', 'T0352300', 'DocEntry', 1, 0);
-- Batch and serial record ids: the greatest id of their table plus 1, never
-- one handed out before (EntryID keeps the next), so two saves taking ids at
-- the same time get different ones.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'BatchDoc', 'T0101070', 'BatchDocID', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'BatchRec', 'T0101071', 'BatchRecID', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'SerialDoc', 'T0101075', 'SeriDocID', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'SerialRec', 'T0101076', 'SeriRecID', 1, 0);
