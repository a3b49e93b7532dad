-- Sales invoice and credit note ids: the greatest DocEntry of their header
-- table plus 1 (10000 in an empty table).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8103', 'T0810300', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8107', 'T0810700', 'DocEntry', 1, 0);
-- Delivery, consignment delivery and retail sale ids, the same way.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8102', 'T0810200', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8106', 'T0810600', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8109', 'T0810900', 'DocEntry', 1, 0);
-- Pre-billing document ids (T0810800), the same way.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8108', 'T0810800', 'DocEntry', 1, 0);
-- Opening receivable ids (T0811300), the same way; opening open deliveries
-- take the delivery's class (the server reads "8112" as "8102").
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '8113', 'T0811300', 'DocEntry', 1, 0);
