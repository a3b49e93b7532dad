-- Currencies.
CREATE TABLE T0100035 (
    CurrCode nvarchar(10) NOT NULL PRIMARY KEY,
    RndMthd nvarchar(10) NULL,
    DeciDigit int NOT NULL DEFAULT 2,
    FixPrcnt float NOT NULL DEFAULT 0,
    FormatStr nvarchar(50) NULL
);
