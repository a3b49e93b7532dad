-- Payment methods: id, category PayCase (1 cash, 2 cheque, 3 debit card, 4
-- credit card, 5 other), description, remark.
CREATE TABLE T0100044 (
    PayMethod int NOT NULL PRIMARY KEY,
    PayCase int NOT NULL DEFAULT 1,
    PayMthDesc nvarchar(100) NULL,
    Remark nvarchar(200) NULL
);
