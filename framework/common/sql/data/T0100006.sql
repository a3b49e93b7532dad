-- The property lists of a new account set: the date-range presets of query
-- forms ("Dataif": PropValue the preset's key, Remark its text), the
-- business modes of partners and the contacts' job titles.
INSERT INTO T0100006 (PropID, PropType, PropValue, FixTag, SortNo, Remark) VALUES
(1, 'Dataif', 'D', 1, 1, '今天'),
(2, 'Dataif', 'W', 1, 2, '本周'),
(3, 'Dataif', 'M', 1, 3, '本月'),
(4, 'Dataif', 'S', 1, 4, '本季'),
(5, 'Dataif', 'Y', 1, 5, '本年'),
(6, 'Dataif', 'PW', 1, 6, '上周'),
(7, 'Dataif', 'PM', 1, 7, '上月'),
(8, 'Dataif', 'PS', 1, 8, '上季'),
(9, 'Dataif', 'PY', 1, 9, '上年'),
(10, 'Dataif', 'AC', 1, 10, '当前总账期间'),
(11, 'Dataif', 'A', 1, 11, '本会计期间'),
(12, 'Dataif', 'AY', 1, 12, '本会计年度'),
(13, 'Dataif', 'PA', 1, 13, '上一会计期间'),
(14, 'Dataif', 'PAY', 1, 14, '上一会计年度'),
(15, 'Dataif', 'DUE', 1, 15, '未结账期间'),
(16, 'Dataif', 'C', 1, 16, '自定义'),
(17, 'DealInCase', '01', 0, 1, '生产'),
(18, 'DealInCase', '02', 0, 2, '批发'),
(19, 'DealInCase', '03', 0, 3, '零售'),
(20, 'DealInCase', '04', 0, 4, '代理'),
(21, 'JobTitle', '总经理', 0, 1, NULL),
(22, 'JobTitle', '经理', 0, 2, NULL),
(23, 'JobTitle', '主管', 0, 3, NULL),
(24, 'JobTitle', '职员', 0, 4, NULL);
