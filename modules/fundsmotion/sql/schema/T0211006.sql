-- Cash-flow opening values at the start of the ledger, per item and the
-- currency they were entered in: DacvID > 0 an item (DacvLevel its
-- category); -1 cash at the end, -2 cash at the beginning, -3 cash
-- equivalents at the end, -4 cash equivalents at the beginning (DacvLevel
-- 0). InitValue in the local currency, InitValueFC in CurrCode. A row whose
-- two amounts are both zero or empty is never kept.
CREATE TABLE T0211006 (
    DacvID int NOT NULL,
    DacvLevel int NULL,
    CurrCode nvarchar(8) NOT NULL,
    InitValue numeric(19,6) NULL,
    InitValueFC numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0211006 ON T0211006 (DacvID, CurrCode);
