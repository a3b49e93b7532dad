-- SysTag: QX
-- SqlTag: FINDocVoucherPost
-- rights: open

-- GL voucher headers by date and period; the period dialog reads the
-- newest one's PeriodID. The voucher pieces complete the columns.
SELECT DocEntry, ObjType, DocNum, DocDate, PeriodID, DocStatus, DueTag, DocDebit, DocCredit, JrnlMemo
FROM T0210100
