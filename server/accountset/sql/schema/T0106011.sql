-- Production lines.
CREATE TABLE T0106011 (
    ProdLineID int NOT NULL PRIMARY KEY,
    ProdLineCode nvarchar(20) NOT NULL,
    ProdLineName nvarchar(50) NULL,
    FTCode nvarchar(20) NULL
);
