-- SysTag: QX
-- SqlTag: FINVoucherItemRefs
-- rights: open

-- The check items a voucher line names in DefRef1 to DefRef8, with the
-- line's key, for the in-use test of an item: only the columns the test
-- reads, so that the server parses and plans little for each probe.
SELECT TA.DocEntry, TA.DocIt, TA.DefRef1, TA.DefRef2, TA.DefRef3, TA.DefRef4, TA.DefRef5, TA.DefRef6,
       TA.DefRef7, TA.DefRef8
FROM T0210120 TA
JOIN T0210100 H ON H.DocEntry = TA.DocEntry
