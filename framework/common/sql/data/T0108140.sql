-- The base discount list (1) of a new account set: approved, on the base
-- price list, for every customer.
INSERT INTO T0108140 (DiscCode, DiscName, DiscDesc, PLCode, DiscObj, DocStatus, StatusDesc)
VALUES (1, '0001', '基础折扣表', 1, 'A', 'AC', '审核');
