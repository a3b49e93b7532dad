-- SysTag: QX
-- SqlTag: FINGLCoteDetailed
-- rights: 2063 | guarded
-- reads: T0100000, T0100035, T0100045, T0102000, T0102010, T0210100, T0210120, T0211007

-- The rows of the multi-column detailed ledger: the session table
-- #TGLCoteDetailed, which the book's batches (batches/GLC_*.sql with the
-- general ledger's simulated posting) drop, create and fill before it is
-- read, with every field of it (its column fields vary with the layout;
-- the batch writes the voucher's date, number, place and period, the
-- period's number and name, the unit's name and the currency's display
-- format, typed by the table). The opening row (no voucher) has no date
-- and sorts first. The tables listed under "reads" are those the batches
-- read.
SELECT D.*
FROM #TGLCoteDetailed D
