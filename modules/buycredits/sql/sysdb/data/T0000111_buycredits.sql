-- The purchase credit note's node in the purchase folder of the public
-- tree, after the return; it opens the form on a new credit note (mode
-- "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{D27B5C94-3A1E-4F86-9B0D-6E4A8C13F725}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '贷项账单', 'PULC', 5, 'C', NULL, NULL, 3307, NULL, '[B]', 0);
