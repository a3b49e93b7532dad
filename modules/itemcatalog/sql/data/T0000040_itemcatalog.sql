-- Entity class of the warehouses: the greatest WHID + 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES
('QX', 'WHID', 'T0100030', 'WHID', 1, 0);
-- Entity classes of the item master: items (the greatest PartID + 1), item
-- groups, manufacturers and tax codes.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES
('QX', 'Materiel', 'T0101010', 'PartID', 1, 0),
('QX', 'MCa', 'T0101000', 'MCa', 1, 0),
('QX', 'MftrID', 'T0101003', 'MftrID', 1, 0),
('QX', 'TaxID', 'T0100110', 'TaxID', 1, 0);
-- Entity class of the items' unit conversion rows: the greatest ALTID + 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES
('QX', 'ALTID', 'T0100046', 'ALTID', 1, 0);
