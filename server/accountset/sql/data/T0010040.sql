-- The built-in default-value set every new user gets.
INSERT INTO T0010040 (DefValues, DefVDesc, Remark) VALUES (1, '系统默认值', NULL);
