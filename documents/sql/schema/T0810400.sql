-- Sales returns, header (object type 8104): one row per return, DocEntry
-- its id (entity class 8104). The fields are those of every trade document
-- header (numbering, state, sign-off, currency, totals, payment, partner),
-- the return's progress states OutOpening/WHOpening/UpdOpening ("0" new),
-- its open amount OpenDlvBalance (set at approval unless FreeDlv), ImmStocks
-- (into stock at once) and the reason CauseDesc. Amounts without suffix are
-- in the local currency, with FC in the document currency DocCur. StockTag
-- is 1 once the approving save has written the source lines' returnable
-- quantities back and, with ImmStocks, booked the lines into stock.
CREATE TABLE T0810400 (
    -- columns: server/accountset/sql/columns/TradeHeader.sql sales sales-return
);
CREATE INDEX IX_T0810400_Date ON T0810400 (DocDate, DocNum);
CREATE INDEX IX_T0810400_Cust ON T0810400 (CustomerID, DocStatus);
