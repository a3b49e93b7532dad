-- 销售账单 lines (object type 8103) as far as the stock issues and the
-- posting read and write them: one row per line (DocEntry, DocIt), RowID the row's own key
-- in the pickers. Qty is in the line unit UMCode; the open quantities are
-- in that unit too: OpenWH still to leave the warehouse, OpenQty still
-- open for the next document, OpenOut the part of OpenQty already issued
-- (credit notes to be refunded), OReturnQty still returnable. The stock
-- issues' approvals move them by one guarded UPDATE each, never below 0.
CREATE TABLE T0810320 (
    RowID int IDENTITY(1,1) PRIMARY KEY,
    DocEntry int NOT NULL,
    DocIt int NOT NULL,
    ItNum int NULL,
    PartID int NULL,
    PartCode nvarchar(40) NULL,
    ItDesc nvarchar(200) NULL,
    FTCode nvarchar(20) NULL,
    WHCode nvarchar(20) NULL,
    UMCode nvarchar(8) NULL,
    UMName nvarchar(30) NULL,
    Qty numeric(19,6) NOT NULL DEFAULT 0,
    OpenQty numeric(19,6) NOT NULL DEFAULT 0,
    OpenWH numeric(19,6) NOT NULL DEFAULT 0,
    OpenOut numeric(19,6) NOT NULL DEFAULT 0,
    OReturnQty numeric(19,6) NOT NULL DEFAULT 0,
    -- DeliveryQty: what deliveries took of a pre-invoice line.
    DeliveryQty numeric(19,6) NULL,
    FreeTxt nvarchar(200) NULL,
    PackNo nvarchar(40) NULL,
    BaseRef nvarchar(40) NULL,
    OrdEntry int NULL,
    OrdIt int NULL,
    OrdRef nvarchar(40) NULL,
    OrdDate datetime NULL,
    -- Posting: item properties, price, tax, revenue ItTotal, cost PostQty /
    -- PostPrice / PostTotal (PostOpen / PostOpenQty on instalment terms), the
    -- cost a base document posted (BaseRepost, BaseQty, BaseItPrice, BaseTotal
    -- on BaseDebitAcctID) and the cost accounts the posting wrote
    -- (DebitAcctID, CreditAcctID).
    DefProp0 nvarchar(60) NULL,
    DefProp1 nvarchar(60) NULL,
    DefProp2 nvarchar(60) NULL,
    DefProp3 nvarchar(60) NULL,
    DefProp4 nvarchar(60) NULL,
    DefProp5 nvarchar(60) NULL,
    DefProp6 nvarchar(60) NULL,
    DefProp7 nvarchar(60) NULL,
    DefProp8 nvarchar(60) NULL,
    DefProp9 nvarchar(60) NULL,
    Price numeric(19,6) NULL,
    TaxID int NULL,
    TaxPrcnt numeric(19,6) NULL,
    BaseItPrice numeric(19,6) NULL,
    ItTotal numeric(19,6) NULL,
    ItTotalFC numeric(19,6) NULL,
    TaxSum numeric(19,6) NULL,
    TaxSumFC numeric(19,6) NULL,
    FactCostFC numeric(19,6) NULL,
    PostTotal numeric(19,6) NULL,
    PostTotalFC numeric(19,6) NULL,
    PostPrice numeric(19,6) NULL,
    WastageQty numeric(19,6) NULL,
    FreeQty numeric(19,6) NULL,
    ItCur nvarchar(10) NULL,
    ExchRate numeric(19,6) NULL,
    DeciDigit int NULL,
    BaseType int NULL,
    BaseEntry int NULL,
    BaseIt int NULL,
    BaseDebitAcctID int NULL,
    PostQty numeric(19,6) NULL,
    PostOpen numeric(19,6) NULL,
    PostOpenQty numeric(19,6) NULL,
    BaseRepost bit NOT NULL DEFAULT 0,
    BaseQty numeric(19,6) NULL,
    BaseTotal numeric(19,6) NULL,
    DebitAcctID int NULL,
    CreditAcctID int NULL,
    -- Sales pricing: the line's state, its price before discount and the discount (the last price to a customer)
    ItStatus nvarchar(1) NULL DEFAULT '0',
    FixPrice numeric(19,6) NULL,
    DiscPrcnt numeric(19,6) NULL,
    -- Direct shipment: what purchase orders ordered of the line for the
    -- customer (PurQty) and what of it is still to be received (OpenPurQty).
    PurQty numeric(19,6) NULL,
    OpenPurQty numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0810320_Line ON T0810320 (DocEntry, DocIt);
