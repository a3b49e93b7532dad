-- Sales price lists (8020) and discount lists (8030): each new code is the
-- greatest code of its table plus 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8020', 'T0108130', 'PLCode', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8030', 'T0108140', 'DiscCode', 1, 0);
-- The quantity breaks of price lists and discounts: each new break id is
-- the greatest of its table plus 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'PLItemSub', 'T0108132', 'PLItem', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'DiscItemSub', 'T0108142', 'DiscItem', 1, 0);
