-- Entity class 1095: the id of a new address row (the company's, made by
-- the parameter wizard), the greatest T0100095.AddressID + 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID)
VALUES ('QX', '1095', 'T0100095', 'AddressID', 1, 0);
