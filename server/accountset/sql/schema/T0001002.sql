-- Sales defaults of the account set, one row (ValueID 1). The posting
-- engine reads CYSFL (the receivable is posted gross, the settlements
-- credited back; else net) and SalMXJ (sales lines carry prices with tax);
-- DefOut and the default receivable (DealAcct…) and cash-receipt
-- (RevenueAcct…) accounts (id, code, name) are set by the parameter wizard;
-- the document modules read the limits, tags and journal texts. A new
-- account set's row is the one the initial-data clean-up writes, so a
-- switch it leaves out is NULL (off).
CREATE TABLE T0001002 (
    ValueID int NOT NULL PRIMARY KEY,
    CommitmentLimit bit NULL,
    CreditLimit bit NULL,
    DiscPrcntLimit bit NULL,
    ConsiderDlv bit NULL,
    InvoiceTag bit NULL,
    DeliveryTag bit NULL,
    OrderTag bit NULL,
    QuotationTag bit NULL,
    PreInvoice bit NULL,
    OGTag bit NULL,
    AutoRefdoc bit NULL,
    CYSFL bit NULL,
    SalMXJ bit NULL,
    YEToAdvance bit NULL,
    AutoChargeOff bit NULL,
    ImmStocks bit NULL,
    JrnlForCode bit NULL,
    JrnlForName bit NULL,
    JrnlForPartName bit NULL,
    JrnlForMCName bit NULL,
    PriceFor nvarchar(1) NULL,
    CostFor nvarchar(1) NULL,
    DefOut bit NULL,
    DealAcctID int NULL,
    DealAcctCode nvarchar(40) NULL,
    DealAcctName nvarchar(200) NULL,
    RevenueAcctID int NULL,
    RevenueAcctCode nvarchar(40) NULL,
    RevenueAcctName nvarchar(200) NULL
);
