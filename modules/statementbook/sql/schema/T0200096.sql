-- Financial statement templates. TempType: 1 balance sheet, 2 profit
-- statement, 3 profit distribution, 4 other statements. TempValueCaption
-- and TempCoteCaption hold the value-column and column-group caption
-- tables as data packets (empty: not made yet).
CREATE TABLE T0200096 (
    TempID int NOT NULL PRIMARY KEY,
    TempType int NOT NULL DEFAULT 1,
    TempDesc nvarchar(100) NOT NULL,
    TempValueCount int NOT NULL DEFAULT 1,
    TempValueCaption nvarchar(max) NULL,
    TempCoteCaption nvarchar(max) NULL
);
CREATE INDEX IX_T0200096_Type ON T0200096 (TempType, TempID);
