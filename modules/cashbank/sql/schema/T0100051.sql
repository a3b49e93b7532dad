-- The banks where the enterprise holds accounts (开户银行), keyed by BankID
-- (entity class "BankID"). A bank's address is its T0100095 row
-- (BKAddressID, entity class "1095"). BKIsStop disables a bank; banks are
-- never deleted. The finance set-up's bank forms write the rows; the
-- cashier's bank look-up reads them.
CREATE TABLE T0100051 (
    BankID int NOT NULL PRIMARY KEY,
    BankName nvarchar(100) NOT NULL,
    BankGroupID int NULL,
    BKIsStop bit NOT NULL DEFAULT 0,
    BKAddressID int NULL,
    BKLinkMan nvarchar(50) NULL,
    BKRemark nvarchar(200) NULL
);
