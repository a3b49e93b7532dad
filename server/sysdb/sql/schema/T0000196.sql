-- Creation scripts of a new account set: "T" tables, "I" indexes, "F"
-- functions (Remark: the function's name) and "P" procedures.
CREATE TABLE T0000196 (
    ObjName nvarchar(100) NOT NULL,
    ObjType nvarchar(1) NOT NULL,
    ObjComm nvarchar(max) NULL,
    Remark nvarchar(100) NULL,
    CDate datetime NULL,
    MDate datetime NULL
);
CREATE UNIQUE INDEX IX_T0000196 ON T0000196 (ObjType, ObjName);
