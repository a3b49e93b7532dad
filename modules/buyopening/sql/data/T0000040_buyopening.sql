-- Opening payable ids (T0331300). Opening open receipts take the receipt's
-- class (the server reads "3312" as "3302").
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3313', 'T0331300', 'DocEntry', 1, 0);
