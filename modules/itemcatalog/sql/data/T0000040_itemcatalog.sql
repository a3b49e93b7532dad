-- Entity class of the warehouses: the greatest WHID + 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES
('QX', 'WHID', 'T0100030', 'WHID', 1, 0);
