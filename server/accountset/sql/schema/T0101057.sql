-- A period's opening stock: per item, site and warehouse ('' for none) the
-- pack quantity, quantity (stock unit) and value at the period's first
-- day. The month-end close of a period writes the next period's rows (the
-- period's own opening plus its movements, no all-zero rows) and, when the
-- period has none, its own from the movements before it; the reopening
-- deletes what the close wrote. Each stored period equals the movement
-- lines (T0101059) dated before its first day.
CREATE TABLE T0101057 (
    PeriodID int NOT NULL,
    PartID int NOT NULL,
    FTCode nvarchar(10) NOT NULL DEFAULT '',
    WHCode nvarchar(10) NOT NULL DEFAULT '',
    InitPackQty numeric(19,6) NOT NULL DEFAULT 0,
    InitQty numeric(19,6) NOT NULL DEFAULT 0,
    InitTotal numeric(19,6) NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_T0101057_Key ON T0101057 (PeriodID, PartID, FTCode, WHCode);
