-- The public module tree every server starts with: the system node (fixed;
-- holds the modules of the system itself), a folder per business area, and
-- the personal folder (fixed) under which each user keeps nodes of his own.
-- Each module adds its own node when it is built; a folder stays empty
-- until then. Sort runs 1, 2, 3 ... among the siblings.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort) VALUES ('{E9E9AEA1-3BE0-48E2-B653-438D89803FF7}', NULL, NULL, '系统', NULL, 1);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort) VALUES ('{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, NULL, '总账与报表', NULL, 2);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort) VALUES ('{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, NULL, '出纳管理', NULL, 3);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort) VALUES ('{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, NULL, '应收应付', NULL, 4);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort) VALUES ('{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, NULL, '销售管理', NULL, 5);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort) VALUES ('{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, NULL, '采购管理', NULL, 6);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort) VALUES ('{5F38D849-1BC8-48DD-9ED3-AB3BBFA653FB}', NULL, NULL, '库存管理', NULL, 7);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort) VALUES ('{72BFE448-2382-4C8C-A082-5E1A2E503EDC}', NULL, NULL, '生产计划', NULL, 8);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort) VALUES ('{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, NULL, '基础资料', NULL, 9);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort) VALUES ('{5C30F43F-10B2-404F-AAC3-2974162C0FB1}', NULL, NULL, '我的模块', NULL, 10);
