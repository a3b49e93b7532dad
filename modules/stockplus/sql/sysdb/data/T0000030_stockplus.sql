-- --- production statistics
-- The access filter of the production issues (QX_INVDocLineUse, 3526) also
-- narrows the material usage report's source, and that of the production
-- receipts (QX_INVDocProductInto, 3517) the output report's source: the
-- reports sum only the lines the user may read.
INSERT INTO T0000030 (DataProvider, ToDataProvider) VALUES ('QX_INVDocLineUse', 'QX_INVInnerLineUseList');
INSERT INTO T0000030 (DataProvider, ToDataProvider) VALUES ('QX_INVDocProductInto', 'QX_INVDocProductIntoList');
