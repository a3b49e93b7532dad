-- Cost-allocation rules that accounts and voucher lines may name
-- (CostRulesID of T0102010 and of the voucher lines).
CREATE TABLE T0102015 (
    CostRulesID int NOT NULL PRIMARY KEY,
    CostRulesCode nvarchar(20) NULL,
    CostRulesName nvarchar(100) NULL,
    Remark nvarchar(200) NULL
);
