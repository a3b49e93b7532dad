-- The ledger books' nodes in the general-ledger folder of the public tree,
-- after the period-end runs (Sort 24, 25): the general ledger, then the
-- detailed ledger.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{9A4D2E61-3C7B-4F58-B1E6-7D20C8F35A94}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '总分类账', 'F061', 30, NULL, NULL, NULL, 2061, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{2E7B5C90-8D14-4A36-9F2E-C61A0B4D7E38}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '明细分类账', 'F062', 31, NULL, NULL, NULL, 2062, NULL, '[B]', 0);
