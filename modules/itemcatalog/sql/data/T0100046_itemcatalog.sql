-- The standard conversions of the standard units (PartID NULL): Mole units
-- of UMCode equal Denom units of the dimension's standard unit BaseUM;
-- Gene = Denom / Mole. Their ALTIDs start at 900001, above the ids account
-- sets and fixtures give their own rows; the class "ALTID" counts on from
-- the greatest.
INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase, Gene, FixTag, UseTag, Active) VALUES
(900001, NULL, '千克', '千克', 'Z', 1, 1, '千克', 'Z', 1, 'Y', 'Y', 1),
(900002, NULL, '克', '克', 'Z', 1000, 1, '千克', 'Z', 0.001, 'Y', 'Y', 1),
(900003, NULL, '毫克', '毫克', 'Z', 1000000, 1, '千克', 'Z', 0.000001, 'Y', 'Y', 1),
(900004, NULL, '公吨', '吨', 'Z', 1, 1000, '千克', 'Z', 1000, 'Y', 'Y', 1),
(900005, NULL, '米', '米', 'C', 1, 1, '米', 'C', 1, 'Y', 'Y', 1),
(900006, NULL, '厘米', '厘米', 'C', 100, 1, '米', 'C', 0.01, 'Y', 'Y', 1),
(900007, NULL, '毫米', '毫米', 'C', 1000, 1, '米', 'C', 0.001, 'Y', 'Y', 1),
(900008, NULL, '千米', '千米', 'C', 1, 1000, '米', 'C', 1000, 'Y', 'Y', 1),
(900009, NULL, '升', '升', 'T', 1, 1, '升', 'T', 1, 'Y', 'Y', 1),
(900010, NULL, '毫升', '毫升', 'T', 1000, 1, '升', 'T', 0.001, 'Y', 'Y', 1),
(900011, NULL, '立方米', '立方米', 'T', 1, 1000, '升', 'T', 1000, 'Y', 'Y', 1);
