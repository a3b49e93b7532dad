-- SysTag: QX
-- SqlTag: TillPar
-- rights: open

-- The denominations of the cash count (T0211920), read "WHERE CurrCode =
-- '…' ORDER BY ParOrder".
SELECT CurrCode, CashParCode, CashParDesc, CashParValue, ParOrder FROM T0211920
