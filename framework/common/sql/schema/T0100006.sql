-- Property lists: small lists of values by PropType ("Dataif" the date-range
-- presets, "DealInCase" the business modes, "JobTitle" the contacts' job
-- titles). PropValue is the value (a key within its type), Remark the text
-- shown; FixTag marks a row the system relies on.
CREATE TABLE T0100006 (
    PropID int NOT NULL PRIMARY KEY,
    PropType nvarchar(20) NOT NULL,
    PropValue nvarchar(50) NOT NULL,
    FixTag bit NOT NULL DEFAULT 0,
    SortNo int NOT NULL DEFAULT 0,
    Remark nvarchar(100) NULL,
    FreeTxt nvarchar(200) NULL
);
CREATE UNIQUE INDEX UX_T0100006_Value ON T0100006 (PropType, PropValue);
