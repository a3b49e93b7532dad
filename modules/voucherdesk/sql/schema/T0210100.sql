-- GL voucher headers (object type 2101). DocStatus "CG" draft, "AC"
-- approved, "CA" cancelled (left out of every balance); DueTag marks a
-- posted voucher, AutoTag "Y" a system-made one, ReverseTag one made as the
-- reversal of another. PurseBearer is who posted it.
CREATE TABLE T0210100 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 2101,
    ObjName nvarchar(60) NULL,
    NumCa int NULL,
    NumDesc nvarchar(20) NULL,
    DocNum nvarchar(30) NULL,
    HandWrtten bit NOT NULL DEFAULT 0,
    UserDocID int NULL,
    Printed bit NOT NULL DEFAULT 0,
    DocIndex int NOT NULL DEFAULT 0,
    DocDate datetime NULL,
    TaxDate datetime NULL,
    PeriodID int NULL,
    DocStatus nvarchar(2) NULL,
    StatusDesc nvarchar(30) NULL,
    ApproveTag bit NOT NULL DEFAULT 0,
    CheckTag bit NOT NULL DEFAULT 0,
    DueTag bit NOT NULL DEFAULT 0,
    AutoTag nvarchar(1) NULL,
    AccesCount int NOT NULL DEFAULT 0,
    DocCur nvarchar(8) NULL,
    DocRate numeric(19,8) NULL,
    DocDebit numeric(19,6) NULL,
    DocCredit numeric(19,6) NULL,
    JrnlMemo nvarchar(256) NULL,
    Reverse bit NOT NULL DEFAULT 0,
    ReverseTag bit NOT NULL DEFAULT 0,
    ReverseDate datetime NULL,
    AdjustmentTran bit NOT NULL DEFAULT 0,
    FixedExRate bit NOT NULL DEFAULT 0,
    VTempletID int NULL,
    VTempletNum nvarchar(30) NULL,
    VTempletDesc nvarchar(100) NULL,
    VDocType nvarchar(2) NULL,
    RefInfo1 nvarchar(100) NULL,
    RefInfo2 nvarchar(100) NULL,
    BaseType int NULL,
    BaseEntry int NULL,
    BaseRef nvarchar(30) NULL,
    DocSNum nvarchar(40) NULL,
    Handler nvarchar(30) NULL,
    MakerID nvarchar(38) NULL,
    Maker nvarchar(30) NULL,
    MakeDate datetime NULL,
    RatifierID nvarchar(38) NULL,
    Ratifier nvarchar(30) NULL,
    ApproveDate datetime NULL,
    CheckerID nvarchar(38) NULL,
    Checker nvarchar(30) NULL,
    CheckerDate datetime NULL,
    CashierID nvarchar(38) NULL,
    CashierName nvarchar(30) NULL,
    CashierDate datetime NULL,
    PurseBearer nvarchar(30) NULL,
    Remark nvarchar(256) NULL,
    -- Document posting: the voucher kind DocType ("01" for the vouchers the
    -- posting makes) and the due date its lines take.
    DocType nvarchar(2) NULL,
    DueDate datetime NULL,
    -- Reversal run: when the voucher was reversed (with ReverseTag set).
    CancelDate datetime NULL,
    -- Who made the voucher outside the entry form: "Cash" for the vouchers
    -- the cashier's journals make from their lines (only those drafts may
    -- the journals delete again).
    ForType nvarchar(10) NULL
);
CREATE INDEX IX_T0210100_Period ON T0210100 (PeriodID, DocIndex);
CREATE INDEX IX_T0210100_Balance ON T0210100 (PeriodID, DueTag, DocStatus);
-- The server's voucher hooks look up a number (PeriodID, NumCa, DocNum)
-- held by another voucher and the largest DocIndex of all vouchers (the next index over all
-- periods is read from the index rather than by a scan of every voucher).
CREATE INDEX IX_T0210100_Number ON T0210100 (PeriodID, NumCa, DocNum);
CREATE INDEX IX_T0210100_Index ON T0210100 (DocIndex);
-- The voucher finder's list by voucher word (period, word and number):
-- read in order, so the first rows of the find limit come without a sort.
CREATE INDEX IX_T0210100_Find ON T0210100 (PeriodID, DocSNum, DocEntry);
