-- The two value types only the statements compute (after NDC): the
-- movement of the window and of the year to its end without the vouchers
-- that carry profit and loss forward (T0211009.DugAcctID).
INSERT INTO T0100006 (PropID, PropType, PropValue, FixTag, SortNo, Remark) VALUES
(305, 'AcctValueType', 'SY', 1, 16, '利润表期间实际发生额'),
(306, 'AcctValueType', 'SL', 1, 17, '利润表年度实际发生额');
