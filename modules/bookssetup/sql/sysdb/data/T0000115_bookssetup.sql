-- The start page's "会计科目" of the ledger (lkGLT12) and of the basic data
-- (lkBAT12) open the chart of accounts too.
INSERT INTO T0000115 (FaceControl, MCode) VALUES ('lkGLT12', 'F001');
INSERT INTO T0000115 (FaceControl, MCode) VALUES ('lkBAT12', 'F001');
-- The basic data's "凭证字" (lkBAT11) opens the voucher words too.
INSERT INTO T0000115 (FaceControl, MCode) VALUES ('lkBAT11', 'F008');
