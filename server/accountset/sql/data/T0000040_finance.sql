-- Finance bill ids: the greatest DocEntry of their header table plus 1
-- (10000 in an empty table).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2202', 'T0220200', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2203', 'T0220300', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2204', 'T0220400', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2205', 'T0220500', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2206', 'T0220600', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2207', 'T0220700', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2208', 'T0220800', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2209', 'T0220900', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2302', 'T0230200', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2303', 'T0230300', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2304', 'T0230400', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2305', 'T0230500', 'DocEntry', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2309', 'T0230900', 'DocEntry', 1, 0);
-- Ids of the suppliers' open items (T0228200) that payments and refunds
-- leave, taken by the settlement (server/routines/Settlement).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', '2282', 'T0228200', 'TrnsID', 1, 0);
