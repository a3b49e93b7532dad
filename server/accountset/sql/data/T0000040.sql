-- Entity classes of a new account set. 3496: the costing id of a stock
-- movement record (one per approving save), a plain counter from 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '3496', NULL, NULL, 0, 1);
-- Entity class 1020: the number of a new user group, the greatest
-- T0010020.UserGroup + 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID)
VALUES ('QX', '1020', 'T0010020', 'UserGroup', 1, 0);
-- Other stock issue ids: the greatest T0352100.DocEntry plus 1 (10000 in an
-- empty table).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID)
VALUES ('QX', '3521', 'T0352100', 'DocEntry', 1, 0);
-- Entity class UserDocID: the number of a new access definition, the
-- greatest T0010030.UserDocID + 1 (definition 1 is built in).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID)
VALUES ('QX', 'UserDocID', 'T0010030', 'UserDocID', 1, 0);
