-- Sales areas: id, code (unique), name, in use.
CREATE TABLE T0108103 (
    SAID int NOT NULL PRIMARY KEY,
    SACode nvarchar(8) NOT NULL,
    SAName nvarchar(32) NULL,
    Status bit NOT NULL DEFAULT 1,
    Remark nvarchar(128) NULL
);
CREATE UNIQUE INDEX UX_T0108103_SACode ON T0108103 (SACode);
