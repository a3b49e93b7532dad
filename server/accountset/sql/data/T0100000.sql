-- Options of a new account set: base currency RMB, the default precisions
-- and masks of quantities, rates and percentages, the item captions, no
-- current period (the client chooses it by the server's date), cost
-- calculation case "A" and automatic posting on. The option packets and
-- the item custom-column packet stay empty until the set-up writes them.
INSERT INTO T0100000 (DefID, SysCur, Quantities, QuantitiesFormat, Rates, RatesFormat, Percentv, PercentFormat,
                      GLNowPeriodID, CaptionPartCode, CaptionPartDesc, CaptionPartName,
                      PartPropCount, PartFactorCount, PartFixcolCount, IncludeAcctCode, CostCalCase, StopAutoPost)
VALUES (1, 'RMB', 3, ',0.######;-,0.######', 4, ',0.00####;-,0.00####', 2, ',0.######%;-,0.######%',
        0, '存货编码', '存货名称', '存货', 0, 0, 0, 1, 'A', 0);
