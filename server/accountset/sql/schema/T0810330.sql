-- Sales invoices (8103), fee lines: the fees charged on an invoice
-- (DocEntry, LineNum), each with its fee item ExpnsID, amount, tax and
-- distribution method; the posting books LineTotal and TaxSum.
CREATE TABLE T0810330 (
    -- columns: server/accountset/sql/columns/TradeFee.sql
);
CREATE UNIQUE INDEX IX_T0810330_Line ON T0810330 (DocEntry, LineNum);
