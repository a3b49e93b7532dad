-- Sales price lists (8020) and discount lists (8030): each new code is the
-- greatest code of its table plus 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8020', 'T0108130', 'PLCode', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8030', 'T0108140', 'DiscCode', 1, 0);
