-- The account rules of the voucher words of a new account set: the default
-- word (numbering category 1 of GL vouchers, "记账凭证") without rules.
INSERT INTO T0210010 (NumCa, CaptionDesc) VALUES (1, '记账凭证');
