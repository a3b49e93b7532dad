-- Sales defaults of the account set, one row (ValueID 1). The posting
-- engine reads CYSFL (the receivable is posted gross, the settlements
-- credited back; else net) and SalMXJ (sales lines carry prices with tax);
-- DefOut and the default receivable (DealAcct…) and cash-receipt
-- (RevenueAcct…) accounts (id, code, name) are set by the parameter wizard;
-- the document modules read the limits, tags and journal texts. SOCode to
-- DlvLead (with the accounts) are the defaults a new customer copies
-- (department, salesperson, group, channel, area, credit, transport,
-- payment term and method, enterprise kind, delivery lead); CustGroupID,
-- CreditLevel and CreditDays default to what a new customer has without
-- defaults (group 1, level "C", 30 days), so a set that never set them
-- keeps giving its new customers those. A new account set's row is the
-- one the initial-data clean-up writes, so a switch it leaves out is NULL
-- (off).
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
    RevenueAcctName nvarchar(200) NULL,
    SOCode nvarchar(20) NULL,
    SpID int NULL,
    CustGroupID int NULL DEFAULT 1,
    DCCode nvarchar(20) NULL,
    SACode nvarchar(20) NULL,
    CreditLevel nvarchar(20) NULL DEFAULT 'C',
    CreditDays int NULL DEFAULT 30,
    CreditValue numeric(19,6) NULL,
    TrnspCode nvarchar(20) NULL,
    PayTerm nvarchar(20) NULL,
    PayMethod nvarchar(20) NULL,
    EnterpriseKind nvarchar(20) NULL,
    DlvLead int NULL
);
