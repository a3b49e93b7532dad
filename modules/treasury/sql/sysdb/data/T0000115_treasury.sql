-- The start page's "银行账户初始化" (lkINT05) opens the bank account list too.
INSERT INTO T0000115 (FaceControl, MCode) VALUES ('lkINT05', 'FBJI');
