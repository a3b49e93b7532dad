-- The base price list (1) of a new account set: approved, for every customer.
INSERT INTO T0108130 (PLCode, PLName, PLDesc, BasePL, PLDisc, RndMthd, ExpireTag, DocStatus, StatusDesc)
VALUES (1, '0001', '基础价目表', 1, 1, 'N', 0, 'AC', '审核');
