-- The corresponding-currency columns of the journal lines: at most five
-- rows, each giving one currency (CurrCode, unique) its column FieldName
-- "CurrValueFC1" … "CurrValueFC5" of T0211200/T0211400; a currency
-- without a row keeps its amount in CurrValueFC0.
CREATE TABLE T0211003 (
    FieldName nvarchar(20) NOT NULL PRIMARY KEY,
    CurrCode nvarchar(10) NOT NULL
);
CREATE UNIQUE INDEX IX_T0211003_Curr ON T0211003 (CurrCode);
