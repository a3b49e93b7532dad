-- Payable settlement records: one row per open item a purchase bill,
-- credit note, payment or refund leaves with a supplier. DocBalance and
-- DocBalanceFC are what is still open in base and document currency; the
-- payables documents keep them when they post and settle
-- (server/routines/Settlement). BaseType/BaseEntry/BaseIt name the
-- document (and line) the item belongs to; Direction is the sign the item
-- counts with in the supplier's balance: 1 owed to the supplier
-- (invoices, opening payables), -1 owed by it (credit notes, credit-type
-- opening payables, a payment's prepayment), 0 none (an order's advance
-- asked). The supplier's balance is the signed sum of its approved
-- items' DocBalance (GetSuppBalance).
CREATE TABLE T0228200 (
    TrnsID int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL,
    ObjCode nvarchar(10) NULL,
    BaseType int NULL,
    BaseEntry int NULL,
    BaseIt int NULL,
    RefNum nvarchar(30) NULL,
    DocStatus nvarchar(2) NOT NULL DEFAULT 'AC',
    DocDate datetime NULL,
    TaxDate datetime NULL,
    FixDate datetime NULL,
    DocCur nvarchar(10) NULL,
    DocRate numeric(19,8) NULL,
    DocTotal numeric(19,6) NULL,
    DocTotalFC numeric(19,6) NULL,
    DocBalance numeric(19,6) NULL,
    DocBalanceFC numeric(19,6) NULL,
    Direction int NOT NULL DEFAULT 1,
    FreeTxt nvarchar(200) NULL,
    Ref1 nvarchar(50) NULL,
    UrgeLevel int NULL,
    UrgeDate datetime NULL,
    SupplierID int NOT NULL,
    PSupplierID int NULL,
    DocAcctID int NULL,
    POCode nvarchar(20) NULL,
    BuyerID int NULL,
    Project nvarchar(20) NULL
);
CREATE INDEX IX_T0228200_SupplierID ON T0228200 (SupplierID);
CREATE INDEX IX_T0228200_Base ON T0228200 (BaseType, BaseEntry);
CREATE INDEX IX_T0228200_PSupplierID ON T0228200 (PSupplierID);
