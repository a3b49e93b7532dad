-- Item sources of suppliers and customers: each new id is the greatest id
-- of its table plus 1 (10000 in an empty table).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'PurSource', 'T0360010', 'SourceID', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'SalSource', 'T0360020', 'SourceID', 1, 0);
