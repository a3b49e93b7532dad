-- Payment details of a document or a voucher line, keyed by the GUID text
-- PayID that the document's header (or line) holds. KeepAccounts is the
-- voucher that took the payment over (0 none).
CREATE TABLE T0000070 (
    PayID nvarchar(38) NOT NULL PRIMARY KEY,
    PayMethod nvarchar(20) NULL,
    PayDate datetime NULL,
    ChequeNo nvarchar(50) NULL,
    PayRemark nvarchar(400) NULL,
    PeriodOfValidity datetime NULL,
    CreditNo nvarchar(50) NULL,
    CreditName nvarchar(100) NULL,
    MailingAddress nvarchar(200) NULL,
    IdentityCard nvarchar(30) NULL,
    CreditTel nvarchar(30) NULL,
    KeepAccounts int NOT NULL DEFAULT 0
);
