-- Sales price list headers: PLCode 1 is the base list. The scope codes
-- (sales organisation, channel, area, office) are NULL for "any". A draft
-- ("CG") is offered to no customer. MakerID, Ratifier, RatifierID and
-- ApproveDate are the maker and the approval of the list's editor.
CREATE TABLE T0108130 (
    PLCode int NOT NULL PRIMARY KEY,
    PLName nvarchar(20) NULL,
    PLDesc nvarchar(100) NULL,
    BasePL int NOT NULL DEFAULT 1,
    PLDisc float NOT NULL DEFAULT 1,
    RndMthd nvarchar(10) NULL,
    StartDate datetime NULL,
    ExpireDate datetime NULL,
    ExpireTag bit NOT NULL DEFAULT 0,
    CurrCode nvarchar(10) NULL,
    DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
    StatusDesc nvarchar(20) NULL,
    OGCode nvarchar(20) NULL,
    DCCode nvarchar(8) NULL,
    SACode nvarchar(8) NULL,
    SOCode nvarchar(20) NULL,
    Remark nvarchar(400) NULL,
    MakerID nvarchar(38) NULL,
    Ratifier nvarchar(50) NULL,
    RatifierID nvarchar(38) NULL,
    ApproveDate datetime NULL
);
