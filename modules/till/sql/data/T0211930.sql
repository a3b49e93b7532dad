-- Three bundle sizes: single pieces, bundles of 100 and of 1000 pieces.
INSERT INTO T0211930 (PackOrder, CashPackDesc, CashPackValue) VALUES
(1, '张数', 1),
(2, '把数（100张）', 100),
(3, '捆数（1000张）', 1000);
