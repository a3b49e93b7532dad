-- The distribution methods of document fees (the fee dialog's "分摊方法";
-- a new fee line takes "N").
INSERT INTO T0100006 (PropID, PropType, PropValue, FixTag, SortNo, Remark) VALUES
(40, 'FeeDistrbMthd', 'N', 1, 1, '不分摊'),
(41, 'FeeDistrbMthd', 'A', 1, 2, '平均分摊'),
(42, 'FeeDistrbMthd', 'S', 1, 3, '按金额分摊'),
(43, 'FeeDistrbMthd', 'Q', 1, 4, '按数量分摊'),
(44, 'FeeDistrbMthd', 'V', 1, 5, '按体积分摊'),
(45, 'FeeDistrbMthd', 'W', 1, 6, '按重量分摊');
