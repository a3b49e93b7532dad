-- The voucher entry form's node in the general-ledger folder of the public
-- tree: it opens the form on a new voucher (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{7C72B42C-BBC6-4B75-BA73-BBFAFE3AFE89}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '记账凭证', 'FAVC', 1, 'C', NULL, NULL, 2101, NULL, '[B]', 0);
