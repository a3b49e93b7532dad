-- The base currency: no rounding method, two decimals, rate 1.
INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, Amt, LastPrcnt, AdjustTag, Active)
VALUES ('RMB', 'N', 2, 1, ',0.00####;-,0.00####', '人民币', '￥', '分', 1, 0, 1);
