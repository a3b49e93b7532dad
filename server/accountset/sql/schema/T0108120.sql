-- Salespersons: sales office, group and region of an employee from BeginDate on.
CREATE TABLE T0108120 (
    SPID int NOT NULL,
    SOCode nvarchar(20) NULL,
    SGCode nvarchar(20) NULL,
    RGCode nvarchar(20) NULL,
    BeginDate datetime NULL
);
CREATE INDEX IX_T0108120_SPID ON T0108120 (SPID, BeginDate);
