-- Tax codes: Tax is the code as documents and imported sheets write it,
-- TaxRate the rate in percent, TaxAcctID the account (T0102010) the
-- postings book the tax on.
CREATE TABLE T0100110 (
    TaxID int NOT NULL PRIMARY KEY,
    Tax nvarchar(20) NOT NULL,
    TaxName nvarchar(50) NULL,
    TaxRate numeric(9,4) NOT NULL DEFAULT 0,
    Remark nvarchar(200) NULL,
    TaxAcctID int NULL,
    TaxType nvarchar(1) NULL,
    TaxAcctCode nvarchar(40) NULL,
    TaxAcctName nvarchar(200) NULL
);
CREATE UNIQUE INDEX UX_T0100110_Tax ON T0100110 (Tax);
