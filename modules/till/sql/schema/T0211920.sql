-- Denominations of the cash count: the notes and coins of a currency
-- (CurrCode), each with its code CashParCode (unique over all currencies),
-- caption, face value of one piece (at most four decimals) and order.
-- The account set starts with the local currency's; others are data.
CREATE TABLE T0211920 (
    CashParCode nvarchar(40) NOT NULL PRIMARY KEY,
    CurrCode nvarchar(10) NOT NULL,
    CashParDesc nvarchar(50) NULL,
    CashParValue numeric(19,4) NOT NULL,
    ParOrder int NOT NULL
);
CREATE INDEX IX_T0211920_Curr ON T0211920 (CurrCode, ParOrder);
