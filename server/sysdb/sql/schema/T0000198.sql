-- Upgrade scripts of the account sets: ObjComm brings an account set to
-- version ObjVer (a version number, plain digits or dotted). Scripts run
-- oldest version first; scripts of one version by UpDate.
CREATE TABLE T0000198 (
    ObjVer nvarchar(20) NOT NULL,
    ObjComm nvarchar(max) NULL,
    [UpDate] datetime NULL
);
CREATE INDEX IX_T0000198_ObjVer ON T0000198 (ObjVer);
