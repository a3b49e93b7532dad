-- The periods of a new account set: the twelve months of 2026, active and
-- not locked. The set-up replaces them with the set's own fiscal years.
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (1, 2026, 1, '2026-01', '2026年第1期', '2026-01-01', '2026-01-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (2, 2026, 2, '2026-02', '2026年第2期', '2026-02-01', '2026-02-28', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (3, 2026, 3, '2026-03', '2026年第3期', '2026-03-01', '2026-03-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (4, 2026, 4, '2026-04', '2026年第4期', '2026-04-01', '2026-04-30', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (5, 2026, 5, '2026-05', '2026年第5期', '2026-05-01', '2026-05-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (6, 2026, 6, '2026-06', '2026年第6期', '2026-06-01', '2026-06-30', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (7, 2026, 7, '2026-07', '2026年第7期', '2026-07-01', '2026-07-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (8, 2026, 8, '2026-08', '2026年第8期', '2026-08-01', '2026-08-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (9, 2026, 9, '2026-09', '2026年第9期', '2026-09-01', '2026-09-30', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (10, 2026, 10, '2026-10', '2026年第10期', '2026-10-01', '2026-10-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (11, 2026, 11, '2026-11', '2026年第11期', '2026-11-01', '2026-11-30', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (12, 2026, 12, '2026-12', '2026年第12期', '2026-12-01', '2026-12-31', 'Y', 'N');
