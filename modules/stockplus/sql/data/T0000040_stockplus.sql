-- Entity class 3495: the price entry's entry number (T0101059.EnterID),
-- a plain counter from 1 taken after every load of the price entry.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3495', NULL, NULL, 0, 1);
