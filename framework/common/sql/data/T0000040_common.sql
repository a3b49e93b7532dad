-- Entity classes of the master-data code tables, customers (1810),
-- suppliers (1310) and the partners' contacts (1096): each the greatest id
-- of its table's key + 1. (The addresses' 1095 is the parameter wizard's.)
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES
('QX', 'PropID', 'T0100006', 'PropID', 1, 0),
('QX', 'BizTerm', 'T0100041', 'BizTerm', 1, 0),
('QX', 'Project', 'T0100048', 'Project', 1, 0),
('QX', 'CustGroupID', 'T0108011', 'CustGroupID', 1, 0),
('QX', 'TrnspCode', 'T0100042', 'TrnspCode', 1, 0),
('QX', 'PayTerm', 'T0100043', 'PayTerm', 1, 0),
('QX', 'PayMethod', 'T0100044', 'PayMethod', 1, 0),
('QX', 'SAID', 'T0108103', 'SAID', 1, 0),
('QX', 'SuppGroupID', 'T0103011', 'SuppGroupID', 1, 0),
('QX', '1810', 'T0108010', 'CustomerID', 1, 0),
('QX', '1310', 'T0103010', 'SupplierID', 1, 0),
('QX', '1096', 'T0100096', 'LinkManID', 1, 0);
-- Entity class of the sales price-list item rows (the base list's rows the
-- item save writes): the greatest PLItem + 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES
('QX', 'PLItemBase', 'T0108131', 'PLItem', 1, 0);
-- Entity class of the customers' processing-fee rows: the greatest FeeID + 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES
('QX', 'FeeID', 'T0108150', 'FeeID', 1, 0);
-- Entity class of the departments behind sales offices and purchase
-- organisations: the greatest DeptID + 1 (a class of its own, so neither
-- the departments' nor the user groups' ids come from the other's counter).
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES
('QX', 'DeptID', 'T0100020', 'DeptID', 1, 0);
