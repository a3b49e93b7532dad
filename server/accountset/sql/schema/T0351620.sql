-- Production material returns, lines (object type 3516): the stock bill line columns
-- (columns/StockIssueLine.sql, tag "other"), one row per bill line
-- (DocEntry, DocIt). Qty is in the line unit UMCode; Price / ItTotal the
-- line's price and amount. PostPrice, PostTotal and PostTotalFC are the
-- cost the stock movement gave the line; DebitAcctID / CreditAcctID the
-- accounts the posting booked for it. The production columns: the quota
-- DEQty (material for the product's base quantity MakeBQty), the customer
-- the line is made for (CustomerID, CustCode, CustName, the customer's item
-- number VendeeNum) and the pack quantity still to receive from the source
-- when the line was copied WaitPackQty (beside WaitQty). A receipt line
-- taken from a schedule line names it in BaseType 7101, BaseEntry, BaseIt;
-- one taken straight from a sales order line in BaseType 8101 and OrdEntry,
-- OrdIt, OrdRef, OrdDate.
CREATE TABLE T0351620 (
    -- columns: server/accountset/sql/columns/StockIssueLine.sql other
    DEQty numeric(19,6) NULL,
    CustomerID int NULL,
    CustCode nvarchar(30) NULL,
    CustName nvarchar(128) NULL,
    VendeeNum nvarchar(40) NULL,
    WaitPackQty numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0351620_Line ON T0351620 (DocEntry, DocIt);
CREATE INDEX IX_T0351620_PartID ON T0351620 (PartID);
CREATE INDEX IX_T0351620_Base ON T0351620 (BaseType, BaseEntry, BaseIt);
