-- The request for quotation's node in the purchase folder of the public
-- tree, after the credit note; it opens the form on a new request (mode
-- "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{4A9E27D1-6B3C-4E58-9F12-C7D0B85E3A46}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '询价 / 供应商报价', 'PUQC', 6, 'C', NULL, NULL, 3305, NULL, '[B]', 0);
