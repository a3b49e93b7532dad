-- Automatic transfer definitions: one row per transfer, the pattern of one
-- draft voucher made at the period end. DocNum is the transfer number, a
-- text compared as it stands ("001" and "1" are two numbers), unique;
-- DocDesc the description (the default line explanation and the voucher
-- memo); NumCa the voucher word, NumDesc and CaptionDesc copied from the
-- word when the definition is saved; LastDate the voucher date of the last
-- run that made the transfer's voucher; SelectTag chosen for the next run.
CREATE TABLE T0211010 (
    DocNum nvarchar(30) NOT NULL,
    DocDesc nvarchar(128) NULL,
    NumCa int NULL,
    NumDesc nvarchar(30) NULL,
    CaptionDesc nvarchar(60) NULL,
    LastDate datetime NULL,
    SelectTag bit NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_T0211010_DocNum ON T0211010 (DocNum);
