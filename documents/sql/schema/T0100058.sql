-- Reasons offered by the document forms' look-ups (a return's reason and
-- the like): CauseType groups them ("0000" the documents' reasons),
-- CauseCode is unique within its group, CauseDesc the text shown.
CREATE TABLE T0100058 (
    CauseID int IDENTITY(1,1) PRIMARY KEY,
    CauseType nvarchar(4) NOT NULL,
    CauseCode nvarchar(10) NOT NULL,
    CauseDesc nvarchar(100) NULL,
    SortNo int NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IX_T0100058_Code ON T0100058 (CauseType, CauseCode);
