-- The purchase defaults of a new account set (the values the initial-data
-- clean-up writes).
INSERT INTO T0001001 (ValueID, InvoiceTag, ReceiptTag, OrderTag, PreInvoice, AutoRefdoc, CYFFL, YEToAdvance,
                      AutoChargeOff, ImmStocks, ReReceipt, PurMXJ, JrnlForCode, JrnlForName, JrnlForPartName,
                      JrnlForMCName, PriceFor)
VALUES (1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, NULL, 0, 1, 0, 0, '1');
