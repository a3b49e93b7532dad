-- The costing methods of items and warehouses (WHCoCase; an item's
-- default "A", the only one an account set with automatic posting takes;
-- a warehouse's CoCase never takes the batch methods "BA", "BF", neither
-- list offers "V") and the posting bases of items (AcctCase: the accounts
-- of the item's class, of its group, or of its warehouse).
INSERT INTO T0100006 (PropID, PropType, PropValue, FixTag, SortNo, Remark) VALUES
(111, 'WHCoCase', 'A', 1, 1, '移动加权平均法'),
(112, 'WHCoCase', 'M', 1, 2, '全月一次加权平均法'),
(113, 'WHCoCase', 'F', 1, 3, '先进先出法'),
(114, 'WHCoCase', 'BA', 1, 4, '批次加权平均法'),
(115, 'WHCoCase', 'BF', 1, 5, '批次先进先出法'),
(116, 'WHCoCase', 'V', 1, 6, '个别计价法'),
(117, 'AcctCase', 'C', 1, 1, '按存货分类'),
(118, 'AcctCase', 'G', 1, 2, '按存货组'),
(119, 'AcctCase', 'W', 1, 3, '按仓库');
-- The item dialog's code lists: unit kinds (UMCase; "Q" counted units,
-- every new item's base and pack kind), costing levels (CoLevel; "F" by
-- site, a new item's) and supply methods (FromCase; "M" made, "P" bought,
-- "D" moved from another site).
INSERT INTO T0100006 (PropID, PropType, PropValue, FixTag, SortNo, Remark) VALUES
(120, 'UMCase', 'Q', 1, 1, '数量'),
(121, 'CoLevel', 'F', 1, 1, '按场所核算'),
(122, 'FromCase', 'M', 1, 1, '自制'),
(123, 'FromCase', 'P', 1, 2, '采购'),
(124, 'FromCase', 'D', 1, 3, '调拨');
-- The dimensions of the standard units (T0100045_itemcatalog.sql): their
-- codes are the pinyin initials of their names (Z weight, C length, T
-- volume), apart from the one-letter codes account sets and fixtures use
-- for dimensions of their own.
INSERT INTO T0100006 (PropID, PropType, PropValue, FixTag, SortNo, Remark) VALUES
(125, 'UMCase', 'Z', 1, 2, '重量'),
(126, 'UMCase', 'C', 1, 3, '长度'),
(127, 'UMCase', 'T', 1, 4, '体积');
