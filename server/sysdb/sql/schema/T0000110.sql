-- Module table of the client: one row per module code, naming the plug-in
-- library and the form class that open it. ParaStr is the parameter a
-- control-centre page hands the module; FaceControl names the page control
-- that opens it (NULL for none; further controls in T0000115).
CREATE TABLE T0000110 (
    MCode nvarchar(8) NOT NULL PRIMARY KEY,
    MDesc nvarchar(100) NULL,
    SearchOne nvarchar(50) NULL,
    SearchTwo nvarchar(50) NULL,
    DllFile nvarchar(100) NULL,
    ClassName nvarchar(100) NULL,
    UICommand nvarchar(max) NULL,
    ObjType int NOT NULL DEFAULT 0,
    DType nvarchar(10) NULL,
    PackNo nvarchar(50) NULL,
    CommandData nvarchar(max) NULL,
    InnerUse bit NOT NULL DEFAULT 0,
    ParaStr nvarchar(max) NULL,
    FaceControl nvarchar(50) NULL
);
