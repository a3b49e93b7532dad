-- Voucher words (凭证字) and their account rules: one row per numbering
-- category of GL vouchers (T0000030 rows of object type 2101), keyed by
-- that category's NumCa; the word's caption is the category's NumDesc. Each
-- rule is empty (no rule) or a list of items separated by ",", an item
-- being one account code or a range "from-to" (split at its first "-"):
-- InDebit / InCredit / InDebitOrCredit: at least one line with a debit /
-- with a credit / at all must use a listed account; OutDebit / OutCredit /
-- OutDebitOrCredit: no such line may use one.
CREATE TABLE T0210010 (
    NumCa int NOT NULL PRIMARY KEY,
    InDebit nvarchar(2000) NULL,
    InCredit nvarchar(2000) NULL,
    InDebitOrCredit nvarchar(2000) NULL,
    OutDebit nvarchar(2000) NULL,
    OutCredit nvarchar(2000) NULL,
    OutDebitOrCredit nvarchar(2000) NULL
);
