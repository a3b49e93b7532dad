-- SysTag: QX
-- SqlTag: BMListDocCur
-- rights: open
-- InitTag: true
-- DocTag: DocCur

-- Currencies in use, the shell's list DocCur of document currencies.
SELECT CurrCode, CurrName, Symbol, DeciDigit, FormatStr
FROM T0100035
WHERE Active = 1
