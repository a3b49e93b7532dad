-- Entity classes of the item class editor: a new class's MCID and a new
-- posting-account set's PartAcctID, each the greatest stored id + 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID)
VALUES ('QX', 'MCID', 'T0101001', 'MCID', 1, 0), ('QX', 'PartAcctID', 'T0102029', 'PartAcctID', 1, 0);
