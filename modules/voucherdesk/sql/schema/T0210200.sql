-- GL voucher templates (object type 2102). DocType "01" proportional (the
-- lines hold shares, no recurrence), "02" recurring: Frequency (D, W, M, S,
-- H, Y, O or T for a template that is never run), FrequencyValue (days, ISO
-- weekday or day of the month) and NextDate, the day the template is next
-- due. DocStatus "CG" draft, "AC" approved, "CA" cancelled. The voucher word
-- (NumCa, a numbering category of 2102 whose NumCa names the GL voucher word
-- of the same number) and DocNum are unique together, so two sessions saving
-- the same hand-typed number cannot both store it. VTempletID … VLevelCode
-- copy the template's class (T0110100 group 21: ID, Code, Name, FullName,
-- LevelCode). DocDebit and DocCredit are the sums of the lines' local
-- amounts, equal in a saved template.
CREATE TABLE T0210200 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 2102,
    NumCa int NULL,
    NumDesc nvarchar(20) NULL,
    DocNum nvarchar(30) NULL,
    HandWrtten bit NOT NULL DEFAULT 0,
    UserDocID int NULL,
    Printed bit NOT NULL DEFAULT 0,
    DocDate datetime NULL,
    TaxDate datetime NULL,
    PeriodID int NULL,
    TempletDesc nvarchar(100) NULL,
    DocDebit numeric(19,6) NULL,
    DocCredit numeric(19,6) NULL,
    DocType nvarchar(2) NULL,
    Frequency nvarchar(1) NULL,
    FrequencyValue int NULL,
    NextDate datetime NULL,
    VTempletID nvarchar(38) NULL,
    VTempletCode nvarchar(100) NULL,
    VTempletName nvarchar(100) NULL,
    VTempletFullName nvarchar(400) NULL,
    VLevelCode nvarchar(200) NULL,
    RefInfo1 nvarchar(100) NULL,
    RefInfo2 nvarchar(100) NULL,
    FactorIndic nvarchar(256) NULL,
    AccesCount int NOT NULL DEFAULT 0,
    ApproveTag bit NOT NULL DEFAULT 0,
    CheckTag bit NOT NULL DEFAULT 0,
    DueTag bit NOT NULL DEFAULT 0,
    SelectTag bit NOT NULL DEFAULT 0,
    AutoTag nvarchar(1) NULL,
    DocCur nvarchar(8) NULL,
    DocRate numeric(19,8) NULL,
    Reverse bit NOT NULL DEFAULT 0,
    AdjustmentTran bit NOT NULL DEFAULT 0,
    FixedExRate bit NOT NULL DEFAULT 0,
    BaseType int NULL,
    BaseEntry int NULL,
    Handler nvarchar(30) NULL,
    MakerID nvarchar(38) NULL,
    Maker nvarchar(30) NULL,
    MakeDate datetime NULL,
    ModifierID nvarchar(38) NULL,
    Modifier nvarchar(30) NULL,
    ModifiyDate datetime NULL,
    RatifierID nvarchar(38) NULL,
    Ratifier nvarchar(30) NULL,
    ApproveDate datetime NULL,
    DocSNum nvarchar(40) NULL,
    DocStatus nvarchar(2) NULL,
    StatusDesc nvarchar(30) NULL
);
CREATE UNIQUE INDEX UX_T0210200_Number ON T0210200 (NumCa, DocNum);
CREATE INDEX IX_T0210200_Due ON T0210200 (DocStatus, DocType, NextDate);
