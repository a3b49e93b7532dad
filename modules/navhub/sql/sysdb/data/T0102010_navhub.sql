-- The reserved template: no chart, the user defines the account types.
INSERT INTO T0102010 (AcctTempCode, AcctTempDesc) VALUES ('A05000', '自定义科目类别');
