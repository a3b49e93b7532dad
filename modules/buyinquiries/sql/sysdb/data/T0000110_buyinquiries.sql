-- The request for quotation's entry form in the request for quotation
-- plug-in (PUQC).
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('PUQC', '询价 / 供应商报价', '询价', NULL, 'buyinquiries.dll', 'TPurRfqCForm', NULL, 3305, NULL, '[B]', NULL, 0, NULL, NULL);
