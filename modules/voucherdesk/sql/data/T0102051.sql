-- Check-item type 0: the system's cash-flow items.
INSERT INTO T0102051 (ACheckID, ACheckCode, ACheckName, SysTag) VALUES (0, '000', '现金流量项目', 1);
