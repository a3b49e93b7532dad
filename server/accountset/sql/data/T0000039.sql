INSERT INTO T0000039 (LockName, Remark) VALUES ('Voucher', '凭证序号与过账批次');
