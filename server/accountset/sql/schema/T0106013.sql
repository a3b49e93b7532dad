-- Operators of production lines.
CREATE TABLE T0106013 (
    ProdLineID int NOT NULL,
    OperatorID int NOT NULL
);
CREATE UNIQUE INDEX IX_T0106013 ON T0106013 (OperatorID, ProdLineID);
