-- Constant rows of statement template items: per item, constant kind
-- (ConstType 1 per period, 2 per year, 3 fixed), year, period and value
-- column the amount the item adds. Kind 1 rows carry the year and the
-- period, kind 2 the year and period 0, kind 3 year 0 and period 0. A zero
-- amount is never stored (the row is deleted instead).
CREATE TABLE T0200095 (
    TempID int NOT NULL,
    ItemID int NOT NULL,
    ConstType int NOT NULL DEFAULT 1,
    YearNo int NOT NULL DEFAULT 0,
    PeriodID int NOT NULL DEFAULT 0,
    ColNum int NOT NULL DEFAULT 1,
    ConstValue numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0200095 ON T0200095 (ItemID, ConstType, YearNo, PeriodID, ColNum);
CREATE INDEX IX_T0200095_Temp ON T0200095 (TempID, YearNo, PeriodID);
