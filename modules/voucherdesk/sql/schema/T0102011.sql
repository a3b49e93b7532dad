-- Account types (the main classes of the chart, 1 to 10). SYAdjust marks
-- the profit-and-loss classes.
CREATE TABLE T0102011 (
    AcctType int NOT NULL PRIMARY KEY,
    AcctTypeCode nvarchar(20) NULL,
    AcctTypeDesc nvarchar(60) NULL,
    AcctTypeDC nvarchar(1) NULL,
    SYAdjust bit NOT NULL DEFAULT 0
);
