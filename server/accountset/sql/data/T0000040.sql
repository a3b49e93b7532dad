-- Entity class 1020: the number of a new user group, the greatest
-- T0010020.UserGroup + 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID)
VALUES ('QX', '1020', 'T0010020', 'UserGroup', 1, 0);
