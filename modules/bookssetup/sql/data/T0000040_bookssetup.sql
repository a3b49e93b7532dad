-- Entity classes of the finance set-up: bank groups and employees (the
-- registers' new employees).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'BankGroupID', 'T0100050', 'BankGroupID', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'EmpID', 'T0100025', 'EmpID', 1, 0);
