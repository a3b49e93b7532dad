-- 销售报价 headers (object type 8105, entity class 8105): one row per
-- quotation, DocEntry its id. The fields of every trade document header
-- and the quotation's own: the validity ValidFrom (effective) and ValidTo
-- (expiry), DlvDate the reference of the lines' requested dates with
-- DlvExValue the largest number of days a line lies after it, the
-- customer's reference PONum. UpdOpening follows the lines' OpenQty ("0"
-- new, "N" nothing taken, "Y" part, "C" all) as orders take them.
CREATE TABLE T0810500 (
    -- columns: server/accountset/sql/columns/TradeHeader.sql sales sales-ordering sales-quotation
);
CREATE INDEX IX_T0810500_Date ON T0810500 (DocDate, DocNum);
CREATE INDEX IX_T0810500_Cust ON T0810500 (CustomerID, DocStatus);
CREATE INDEX IX_T0810500_DateEntry ON T0810500 (DocDate, DocEntry);
