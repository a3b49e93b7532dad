-- Check-item defaults of a voucher summary text (T0110100 group 20, by
-- ExplanationID): the item of a check class that a voucher line takes
-- with the summary's related account. They go with the summary.
CREATE TABLE T0102031 (
    ExplanationID nvarchar(38) NOT NULL,
    ACheckClassID int NOT NULL,
    ACheckItemID int NULL
);
CREATE UNIQUE INDEX UX_T0102031 ON T0102031 (ExplanationID, ACheckClassID);
