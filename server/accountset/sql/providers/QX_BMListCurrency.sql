-- SysTag: QX
-- SqlTag: BMListCurrency
-- rights: open

SELECT CurrCode, ISNULL(CurrName, CurrCode) AS CurrName, DeciDigit, FixPrcnt, FormatStr, Active
FROM T0100035
-- Currencies for look-ups (read only): a currency without a name shows
-- its code.
