-- The cheques of the books (T0211810) and their unused ranges, keyed by
-- CheckID (entity class "CheckID"). A range row (DocStatus "00",
-- CheckStatus "0") covers BNum .. ENum of a run of unused numbers; a cheque
-- taken out has BNum = ENum = its number. The unique index keeps every
-- number of a book in one row at most: a taken number never starts a range
-- and no number is taken twice. DocStatus: "CG" taken out, "AC" approved,
-- "CL" checked back, "CA" void; CheckStatus "A" taken out, "C" written out,
-- "D" void. The amounts are exact decimals.
CREATE TABLE T0211800 (
    CheckID int NOT NULL PRIMARY KEY,
    CheckGroupID int NOT NULL,
    DocNum nvarchar(200) NULL,
    BNum int NOT NULL,
    ENum int NOT NULL,
    DocStatus nvarchar(2) NOT NULL,
    CheckStatus nvarchar(1) NOT NULL,
    Printed bit NOT NULL DEFAULT 0,
    DocDate datetime NULL,
    AdvanceDate datetime NULL,
    LimitMoney numeric(19,6) NULL,
    DeptName nvarchar(100) NULL,
    UserName nvarchar(50) NULL,
    AdvancePurpose nvarchar(200) NULL,
    OffsettingName nvarchar(200) NULL,
    Payer nvarchar(200) NULL,
    AffixToDate datetime NULL,
    PayeeBank nvarchar(200) NULL,
    Payee nvarchar(200) NULL,
    PayeeAcctNo nvarchar(60) NULL,
    CheckMoney numeric(19,6) NULL,
    Purpose nvarchar(200) NULL,
    TransferDate datetime NULL,
    WipeOutDate datetime NULL,
    WipeOut nvarchar(50) NULL,
    OffsettingAcct nvarchar(100) NULL,
    Remark nvarchar(200) NULL,
    Maker nvarchar(50) NULL,
    MakerID nvarchar(38) NULL,
    MakeDate datetime NULL,
    Ratifier nvarchar(50) NULL,
    RatifierID nvarchar(38) NULL,
    ApproveDate datetime NULL,
    CheckBack nvarchar(50) NULL,
    CheckBackDate datetime NULL,
    BlankOut nvarchar(50) NULL,
    BlankOutDate datetime NULL
);
CREATE UNIQUE INDEX UX_T0211800_Num ON T0211800 (CheckGroupID, BNum);
