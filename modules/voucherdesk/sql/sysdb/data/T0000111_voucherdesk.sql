-- The voucher entry form's node in the general-ledger folder of the public
-- tree: it opens the form on a new voucher (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{7C72B42C-BBC6-4B75-BA73-BBFAFE3AFE89}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '记账凭证', 'FAVC', 1, 'C', NULL, NULL, 2101, NULL, '[B]', 0);
-- GL journal: its node beside the voucher entry form.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3F6A2C1E-94B7-4D58-A0E3-6B2D8C71F4A5}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '会计分录序时簿', 'FAVB', 2, NULL, NULL, NULL, 2171, NULL, '[B]', 0);
-- Voucher templates: their node right after the voucher entry form's (same
-- Sort, the greater NodeID); it opens the form on a new template.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{7C72C5E1-3B8A-4F21-9D46-2E8B0A5C7D19}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '凭证模板', 'FAVT', 1, 'C', NULL, NULL, 2102, NULL, '[B]', 0);
