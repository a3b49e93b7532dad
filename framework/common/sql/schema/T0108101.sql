-- Sales organisations: the code that sales documents and voucher lines
-- carry (OGCode) and its name: the shell's list SalOG (QX_BMListOG), read
-- by the posting engine's line texts and the auxiliary-item books.
CREATE TABLE T0108101 (
    OGCode nvarchar(20) NOT NULL PRIMARY KEY,
    OGName nvarchar(50) NULL
);
