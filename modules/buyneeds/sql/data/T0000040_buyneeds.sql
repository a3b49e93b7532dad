-- Purchase requisition ids: the greatest DocEntry of T0330800 plus 1 (10000
-- in an empty table), so ids stay unique after a template or backup
-- brought rows.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3308', 'T0330800', 'DocEntry', 1, 0);
