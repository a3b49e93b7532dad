-- Sales organisations: the code that sales documents and voucher lines
-- carry (OGCode) and its name: the shell's list SalOG (QX_BMListOG), read
-- by the posting engine's line texts and the auxiliary-item books.
-- OGType is the PropValue of a property row of PropType "OGType";
-- OGAddressID the organisation's address row (T0100095, its phones, fax and
-- e-mail), taken at the first save.
CREATE TABLE T0108101 (
    OGCode nvarchar(20) NOT NULL PRIMARY KEY,
    OGName nvarchar(50) NULL,
    OGType nvarchar(64) NULL,
    OGAddressID int NULL,
    OGRemark nvarchar(200) NULL,
    Status bit NOT NULL DEFAULT 1
);
