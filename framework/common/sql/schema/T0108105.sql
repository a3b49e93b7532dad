-- Sales groups of the sales offices: code (unique within its office), name,
-- in use, remark. A salesperson's SGCode names a group of its office.
CREATE TABLE T0108105 (
    SOCode nvarchar(20) NOT NULL,
    SGCode nvarchar(20) NOT NULL,
    SGName nvarchar(50) NULL,
    Status bit NOT NULL DEFAULT 1,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX UX_T0108105_Key ON T0108105 (SOCode, SGCode);
