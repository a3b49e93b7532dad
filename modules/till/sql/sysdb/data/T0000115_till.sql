-- The start page's "现金账户初始化" (lkINT04) opens the cash account list too.
INSERT INTO T0000115 (FaceControl, MCode) VALUES ('lkINT04', 'FCJI');
