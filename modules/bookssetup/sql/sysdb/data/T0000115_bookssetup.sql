-- The start page's "会计科目" of the ledger (lkGLT12) and of the basic data
-- (lkBAT12) open the chart of accounts too.
INSERT INTO T0000115 (FaceControl, MCode) VALUES ('lkGLT12', 'F001');
INSERT INTO T0000115 (FaceControl, MCode) VALUES ('lkBAT12', 'F001');
