-- Projects that documents and voucher lines name: id, code (unique), title.
CREATE TABLE T0100048 (
    Project int NOT NULL PRIMARY KEY,
    ProjCode nvarchar(20) NOT NULL,
    ProjTitle nvarchar(100) NULL,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX UX_T0100048_ProjCode ON T0100048 (ProjCode);
