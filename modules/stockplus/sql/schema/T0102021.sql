-- Production cost defaults: MBaseCost is the production-cost account that
-- the cost carry-forward debits for a production issue or return without a
-- product (its first row, by DefID). No row: such lines keep a null debit
-- account and the carry-forward names them as missing.
CREATE TABLE T0102021 (
    DefID int NOT NULL PRIMARY KEY,
    MBaseCost int NULL
);
