-- Voucher words (凭证字) and their account rules: one row per numbering
-- category of GL vouchers (T0000030 rows of object type 2101), keyed by
-- that category's NumCa; the word's caption is the category's NumDesc. Each
-- rule is empty (no rule) or a list of items separated by ",", an item
-- being one account code or a range "from-to" (split at its first "-"):
-- InDebit / InCredit / InDebitOrCredit: at least one line with a debit /
-- with a credit / at all must use a listed account; OutDebit / OutCredit /
-- OutDebitOrCredit: no such line may use one. CaptionDesc is the name of
-- the voucher kind (the voucher's title; empty: the word itself),
-- PrintTemplateID the voucher print template (empty: none). The word's text
-- and first number are those of its two numbering definitions (T0000030,
-- object types 2101 and 2102).
CREATE TABLE T0210010 (
    NumCa int NOT NULL PRIMARY KEY,
    InDebit nvarchar(2000) NULL,
    InCredit nvarchar(2000) NULL,
    InDebitOrCredit nvarchar(2000) NULL,
    OutDebit nvarchar(2000) NULL,
    OutCredit nvarchar(2000) NULL,
    OutDebitOrCredit nvarchar(2000) NULL,
    CaptionDesc nvarchar(60) NULL,
    PrintTemplateID nvarchar(64) NULL
);
