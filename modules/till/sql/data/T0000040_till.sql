-- Entity class of the cash count sheets: the greatest id plus 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2111', 'T0211900', 'CheckID', 1, 0);
