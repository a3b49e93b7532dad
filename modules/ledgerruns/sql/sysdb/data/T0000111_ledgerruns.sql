-- The period-end runs' nodes in the general-ledger folder of the public tree.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B0E8C2D-7A41-4F6B-9C3E-21D8A6F04B17}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '经常性记账', 'FARB', 24, NULL, NULL, NULL, 2162, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C3F7A914-2E6D-4B85-8A1F-9D4E0B7C5A62}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '冲销凭证', 'FARR', 25, NULL, NULL, NULL, 2161, NULL, '[B]', 0);
