-- Check-item types. Type 0 is the system's cash-flow item list; the others
-- are user-defined types that accounts name in the slots DR1 to DR8 of
-- their check-item format.
CREATE TABLE T0102051 (
    ACheckID int NOT NULL PRIMARY KEY,
    ACheckCode nvarchar(20) NULL,
    ACheckName nvarchar(60) NULL,
    SysTag bit NOT NULL DEFAULT 0
);
