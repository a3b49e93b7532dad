-- Standard units of measure of three dimensions (FixTag 1: the standard
-- unit its dimension's conversions read against). The codes are the
-- units' Chinese names, the tonne "公吨" (shown "吨"), so that no code
-- meets a unit an account set defines under a Latin abbreviation such as
-- KG or M (codes compare without regard to case).
INSERT INTO T0100045 (UMCode, UMName, UMCase, SortNo, Remark, FixTag) VALUES
('千克', '千克', 'Z', 1, 'kg', 1),
('克', '克', 'Z', 2, 'g', 0),
('毫克', '毫克', 'Z', 3, 'mg', 0),
('公吨', '吨', 'Z', 4, 't', 0),
('米', '米', 'C', 1, 'm', 1),
('厘米', '厘米', 'C', 2, 'cm', 0),
('毫米', '毫米', 'C', 3, 'mm', 0),
('千米', '千米', 'C', 4, 'km', 0),
('升', '升', 'T', 1, 'L', 1),
('毫升', '毫升', 'T', 2, 'mL', 0),
('立方米', '立方米', 'T', 3, 'm³', 0);
