-- The local currency's (RMB) notes and coins; other currencies' are added
-- as data with codes of their own.
INSERT INTO T0211920 (CashParCode, CurrCode, CashParDesc, CashParValue, ParOrder) VALUES
('RMB-N100', 'RMB', '壹佰元（纸币）', 100, 1),
('RMB-N50', 'RMB', '伍拾元（纸币）', 50, 2),
('RMB-N20', 'RMB', '贰拾元（纸币）', 20, 3),
('RMB-N10', 'RMB', '拾元（纸币）', 10, 4),
('RMB-N5', 'RMB', '伍元（纸币）', 5, 5),
('RMB-N1', 'RMB', '壹元（纸币）', 1, 6),
('RMB-N0.5', 'RMB', '伍角（纸币）', 0.5, 7),
('RMB-N0.1', 'RMB', '壹角（纸币）', 0.1, 8),
('RMB-C1', 'RMB', '壹元（硬币）', 1, 9),
('RMB-C0.5', 'RMB', '伍角（硬币）', 0.5, 10),
('RMB-C0.1', 'RMB', '壹角（硬币）', 0.1, 11),
('RMB-C0.05', 'RMB', '伍分（硬币）', 0.05, 12),
('RMB-C0.02', 'RMB', '贰分（硬币）', 0.02, 13),
('RMB-C0.01', 'RMB', '壹分（硬币）', 0.01, 14);
