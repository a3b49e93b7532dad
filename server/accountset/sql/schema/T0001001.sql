-- Purchase defaults of the account set, one row (ValueID 1). The posting
-- engine reads ReReceipt (receipts are posted again when invoiced), PurMXJ
-- (purchase lines carry prices with tax) and CYFFL (purchase variances are
-- booked by line); the document modules read the tags and journal texts.
-- DefInto and the default payable (DealAcct…) and cash-payment (PayAcct…)
-- accounts (id, code, name) are set by the parameter wizard. POCode to
-- DlvLead (with the accounts) are the defaults a new supplier copies
-- (department, buyer, group, transport, payment term and method,
-- enterprise kind, delivery lead); SuppGroupID defaults to group 2, the
-- group a new supplier has without defaults, so a set that never set it
-- keeps giving its new suppliers that group.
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
    PayAcctName nvarchar(200) NULL,
    POCode nvarchar(20) NULL,
    BuyerID int NULL,
    SuppGroupID int NULL DEFAULT 2,
    TrnspCode nvarchar(20) NULL,
    PayTerm nvarchar(20) NULL,
    PayMethod nvarchar(20) NULL,
    EnterpriseKind nvarchar(20) NULL,
    DlvLead int NULL
);
