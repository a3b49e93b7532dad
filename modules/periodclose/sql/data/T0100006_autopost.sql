-- The value types of account formulas (automatic transfers): PropValue the
-- code a formula term names, Remark its text. The automatic transfer
-- formulas offer every type but the year-opening ones (NC, NJC, NDC).
INSERT INTO T0100006 (PropID, PropType, PropValue, FixTag, SortNo, Remark) VALUES
(60, 'AcctValueType', 'C', 1, 1, '期初余额'),
(61, 'AcctValueType', 'JC', 1, 2, '期初借方余额'),
(62, 'AcctValueType', 'DC', 1, 3, '期初贷方余额'),
(63, 'AcctValueType', 'Y', 1, 4, '期末余额'),
(64, 'AcctValueType', 'JY', 1, 5, '期末借方余额'),
(65, 'AcctValueType', 'DY', 1, 6, '期末贷方余额'),
(66, 'AcctValueType', 'F', 1, 7, '本期发生额'),
(67, 'AcctValueType', 'JF', 1, 8, '本期借方发生额'),
(68, 'AcctValueType', 'DF', 1, 9, '本期贷方发生额'),
(69, 'AcctValueType', 'FL', 1, 10, '本年累计发生额'),
(70, 'AcctValueType', 'JL', 1, 11, '本年借方累计发生额'),
(71, 'AcctValueType', 'DL', 1, 12, '本年贷方累计发生额'),
(72, 'AcctValueType', 'NC', 1, 13, '年初余额'),
(73, 'AcctValueType', 'NJC', 1, 14, '年初借方余额'),
(74, 'AcctValueType', 'NDC', 1, 15, '年初贷方余额');
