-- Stock transfers, lines: one row per bill line (DocEntry, DocIt). Qty is in the
-- line unit UMCode; Price / ItTotal the line's price and amount (ItTotalFC in
-- the line currency ItCur at ExchRate, DeciDigit its decimals). PostPrice,
-- PostTotal and PostTotalFC are the cost the stock movement gave the line;
-- DebitAcctID / CreditAcctID the accounts the posting booked for it.
-- ToFTCode / ToWHCode are the receiving site and warehouse, ToFTAcctCase
-- the account case ("C" by item class, "G" by group) of the item at the
-- receiving site; empty: the item's own.
-- The columns of the stock issues' lines (columns/StockIssueLine.sql), and
-- the transfer's own: a line taken from material-plan transfer demand has
-- FromMRP set and the demand's DemID in BaseIt; OpenQty (still to be
-- received) and OpenStocks (still to be issued) are its Qty until the
-- approval moves the stock, 0 after.
CREATE TABLE T0350320 (
    -- columns: server/accountset/sql/columns/StockIssueLine.sql other
    ToFTCode nvarchar(20) NULL,
    ToWHCode nvarchar(20) NULL,
    ToFTAcctCase nvarchar(1) NULL,
    FromMRP bit NOT NULL DEFAULT 0,
    OpenStocks numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0350320_Line ON T0350320 (DocEntry, DocIt);
CREATE INDEX IX_T0350320_PartID ON T0350320 (PartID);
