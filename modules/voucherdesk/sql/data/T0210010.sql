-- The account rules of the voucher words of a new account set: the default
-- word (numbering category 1 of GL vouchers) without rules.
INSERT INTO T0210010 (NumCa) VALUES (1);
