-- Salespersons: sales office, group and region of an employee from BeginDate
-- on; EndDate the day the salesperson left the post (null while on it). One
-- row per employee and office; SGCode a group of that office (T0108105).
CREATE TABLE T0108120 (
    SPID int NOT NULL,
    SOCode nvarchar(20) NULL,
    SGCode nvarchar(20) NULL,
    RGCode nvarchar(20) NULL,
    BeginDate datetime NULL,
    EndDate datetime NULL,
    SpRemark nvarchar(200) NULL
);
CREATE UNIQUE INDEX UX_T0108120_Key ON T0108120 (SPID, SOCode);
CREATE INDEX IX_T0108120_SPID ON T0108120 (SPID, BeginDate);
