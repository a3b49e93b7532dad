-- --- stockarchive: the receipt and issue summaries and the stock ledger
-- The access filter of each stock document (its provider, by T0000050's
-- DataObject) also narrows the movement source the summaries and the
-- ledger read (QX_INVInnerInOut): a report counts only the movements the
-- user may read. The filter narrows the whole source, so a filter on one
-- kind of document holds for the movements of every kind.
INSERT INTO T0000030 (DataProvider, ToDataProvider) VALUES ('QX_INVDocMovement', 'QX_INVInnerInOut');
INSERT INTO T0000030 (DataProvider, ToDataProvider) VALUES ('QX_INVDocStockCheck', 'QX_INVInnerInOut');
INSERT INTO T0000030 (DataProvider, ToDataProvider) VALUES ('QX_INVDocBuiltup', 'QX_INVInnerInOut');
INSERT INTO T0000030 (DataProvider, ToDataProvider) VALUES ('QX_INVDocCostShare', 'QX_INVInnerInOut');
INSERT INTO T0000030 (DataProvider, ToDataProvider) VALUES ('QX_INVDocInto', 'QX_INVInnerInOut');
INSERT INTO T0000030 (DataProvider, ToDataProvider) VALUES ('QX_INVDocOut', 'QX_INVInnerInOut');
INSERT INTO T0000030 (DataProvider, ToDataProvider) VALUES ('QX_INVDocLineReturn', 'QX_INVInnerInOut');
INSERT INTO T0000030 (DataProvider, ToDataProvider) VALUES ('QX_INVDocProductInto', 'QX_INVInnerInOut');
INSERT INTO T0000030 (DataProvider, ToDataProvider) VALUES ('QX_INVDocLineUse', 'QX_INVInnerInOut');
