-- Purchase defaults of the account set, one row (ValueID 1). The posting
-- engine reads ReReceipt (receipts are posted again when invoiced), PurMXJ
-- (purchase lines carry prices with tax) and CYFFL (purchase variances are
-- booked by line); the document modules read the tags and journal texts.
-- DefInto and the default payable (DealAcct…) and cash-payment (PayAcct…)
-- accounts (id, code, name) are set by the parameter wizard.
-- A new account set's row is the one the initial-data clean-up writes, so
-- a switch it leaves out is NULL (off).
CREATE TABLE T0001001 (
    ValueID int NOT NULL PRIMARY KEY,
    InvoiceTag bit NULL,
    ReceiptTag bit NULL,
    OrderTag bit NULL,
    PreInvoice bit NULL,
    AutoRefdoc bit NULL,
    CYFFL bit NULL,
    YEToAdvance bit NULL,
    AutoChargeOff bit NULL,
    ImmStocks bit NULL,
    ReReceipt bit NULL,
    PurMXJ bit NULL,
    JrnlForCode bit NULL,
    JrnlForName bit NULL,
    JrnlForPartName bit NULL,
    JrnlForMCName bit NULL,
    PriceFor nvarchar(1) NULL,
    DefInto bit NULL,
    DealAcctID int NULL,
    DealAcctCode nvarchar(40) NULL,
    DealAcctName nvarchar(200) NULL,
    PayAcctID int NULL,
    PayAcctCode nvarchar(40) NULL,
    PayAcctName nvarchar(200) NULL
);
