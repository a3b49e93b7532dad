-- The sales defaults of a new account set (the values the initial-data
-- clean-up writes).
INSERT INTO T0001002 (ValueID, CommitmentLimit, CreditLimit, DiscPrcntLimit, ConsiderDlv, InvoiceTag, DeliveryTag,
                      OrderTag, QuotationTag, PreInvoice, OGTag, AutoRefdoc, CYSFL, SalMXJ, YEToAdvance, AutoChargeOff,
                      ImmStocks, JrnlForCode, JrnlForName, JrnlForPartName, JrnlForMCName, PriceFor, CostFor)
VALUES (1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1, NULL, 1, 1, 1, 0, 1, 0, 0, '1', '1');
