-- Options of a new account set: base currency RMB and the default precisions
-- and masks of quantities, rates and percentages.
INSERT INTO T0100000 (DefID, SysCur, Quantities, QuantitiesFormat, Rates, RatesFormat, Percentv, PercentFormat)
VALUES (1, 'RMB', 3, ',0.######;-,0.######', 4, ',0.00####;-,0.00####', 2, ',0.######%;-,0.######%');
