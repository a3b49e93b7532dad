-- Purchase credit notes (3307), expense rows: the expenses of the document
-- (DocEntry, LineNum), each with its fee item ExpnsID, amount, tax and
-- distribution method ("N" or empty: booked on the item's expense
-- account, otherwise distributed over the item lines' costs); the posting
-- books TaxSum and the undistributed LineTotal.
CREATE TABLE T0330730 (
    -- columns: server/accountset/sql/columns/TradeFee.sql
);
CREATE UNIQUE INDEX IX_T0330730_Line ON T0330730 (DocEntry, LineNum);
