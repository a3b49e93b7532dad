-- Currencies: code and name, the symbol shown before amounts, the name of
-- the smallest unit (Amt), the decimals (DeciDigit) and display mask
-- (FormatStr, rebuilt by the parameter wizard), the fixed and last rates,
-- whether balances are revalued (AdjustTag) and whether it is in use.
CREATE TABLE T0100035 (
    CurrCode nvarchar(10) NOT NULL PRIMARY KEY,
    RndMthd nvarchar(10) NULL,
    DeciDigit int NOT NULL DEFAULT 2,
    FixPrcnt float NOT NULL DEFAULT 0,
    FormatStr nvarchar(50) NULL,
    CurrName nvarchar(50) NULL,
    Symbol nvarchar(10) NULL,
    Amt nvarchar(10) NULL,
    LastPrcnt float NOT NULL DEFAULT 1,
    AdjustTag bit NOT NULL DEFAULT 0,
    Active bit NOT NULL DEFAULT 1
);
