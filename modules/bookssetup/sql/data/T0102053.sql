-- The system's two cash-flow categories (type 0): 14 the net increase of
-- cash and cash equivalents, 15 the supplementary information. Both are
-- title rows of the cash-flow statement (DacvTitleTag), cannot be deleted,
-- moved or given another level, and 14 takes no child categories.
INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvClassDesc, DacvFullName, DacvInFull, DacvLevels, DacvLevelCode, PDacvLevelCode, DacvIsNode, DacvCalTag, DacvSumTag, DacvTitleTag, DacvGroupTag, DacvSumGroupTag)
VALUES (14, 0, '14', '现金及现金等价物净增加额', '14 - 现金及现金等价物净增加额', '现金及现金等价物净增加额', 0, 1, '0.01.', '0.', 1, 0, 0, 1, 0, 0);
INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvClassDesc, DacvFullName, DacvInFull, DacvLevels, DacvLevelCode, PDacvLevelCode, DacvIsNode, DacvCalTag, DacvSumTag, DacvTitleTag, DacvGroupTag, DacvSumGroupTag)
VALUES (15, 0, '15', '补充资料', '15 - 补充资料', '补充资料', 0, 1, '0.02.', '0.', 1, 0, 0, 1, 0, 0);
