-- The purchase return's node in the purchase folder of the public tree,
-- after the invoice; it opens the form on a new return (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8E3F1A62-4C7B-4D95-A0E8-2B6C9D471F53}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '退货', 'PUTC', 4, 'C', NULL, NULL, 3304, NULL, '[B]', 0);
