-- User groups: every user belongs to one (T0010010.UserGroup); the group's
-- rights are the rows of T0010021. New numbers come from the entity class
-- 1020. Group 0 is the administrators' group of every set.
CREATE TABLE T0010020 (
    UserGroup int NOT NULL PRIMARY KEY,
    UGDesc nvarchar(50) NOT NULL,
    Remark nvarchar(200) NULL,
    MaxDisc numeric(19,6) NULL,
    MaxDocTotal numeric(19,6) NULL,
    CtrQty bit NOT NULL DEFAULT 0,
    CtrCredit bit NOT NULL DEFAULT 0,
    CtrDocTotal bit NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IX_T0010020_UGDesc ON T0010020 (UGDesc);
