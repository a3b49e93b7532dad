-- Cash accounts of GL vouchers: one row per cash-flow account and currency
-- of a voucher whose lines do not net to zero. AcctTotal/AcctTotalFC are
-- the account's net amount in the voucher, ItTotal/ItTotalFC the sum of its
-- cash-flow split rows (T0210111); DocIt the account's first line.
CREATE TABLE T0210110 (
    DocEntry int NOT NULL,
    AcctID int NOT NULL,
    CurrCode nvarchar(8) NOT NULL,
    DocIt int NULL,
    ExchRate numeric(19,8) NULL,
    ItDC nvarchar(1) NULL,
    AcctCode nvarchar(60) NULL,
    AcctName nvarchar(400) NULL,
    AcctDC nvarchar(1) NULL,
    DeciDigit int NULL,
    FormatStr nvarchar(64) NULL,
    AcctTotal numeric(19,6) NULL,
    AcctTotalFC numeric(19,6) NULL,
    ItTotal numeric(19,6) NULL,
    ItTotalFC numeric(19,6) NULL
);
CREATE UNIQUE INDEX PK_T0210110 ON T0210110 (DocEntry, AcctID, CurrCode);
