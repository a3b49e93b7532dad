-- Ids of the multi-column ledger layouts: the greatest CoteDetailedID plus 1
-- (10000 in an empty table).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'GLCoteDetailedID', 'T0200091', 'CoteDetailedID', 1, 0);
