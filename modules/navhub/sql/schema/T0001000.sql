-- Display settings of the account set, one row (ValueID 1): the decimals
-- shown for amounts, quantities, rates and percentages (0 to 6), the
-- decimal point and thousands mark written into the masks, the currency
-- code after amounts or the symbol before them (never both), and the
-- voucher number length (3 to 6). Written by the parameter wizard, which
-- builds the masks of T0100000 and T0100035 from it.
CREATE TABLE T0001000 (
    ValueID int NOT NULL PRIMARY KEY,
    MoneyLength int NOT NULL DEFAULT 2,
    QuantitiesLength int NOT NULL DEFAULT 0,
    RatesLength int NOT NULL DEFAULT 2,
    PercentLength int NOT NULL DEFAULT 0,
    RadixPoint nvarchar(1) NULL,
    Kilocharacter nvarchar(1) NULL,
    ShowCurrCode bit NOT NULL DEFAULT 0,
    ShowCurrSymbol bit NOT NULL DEFAULT 0,
    PZNumCaLen int NOT NULL DEFAULT 4
);
