-- The sales quotation's entry form in the sales quotation plug-in (SPQC);
-- the control-centre link "销售报价" (lkSAT04) opens it through FaceControl.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('SPQC', '销售报价', '报价单', '客户询价', 'salesoffers.dll', 'TSalQuotationCForm', NULL, 8105, NULL, '[B]', NULL, 0, NULL, 'lkSAT04');
