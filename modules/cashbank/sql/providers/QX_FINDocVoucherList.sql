-- SysTag: QX
-- SqlTag: FINDocVoucherList
-- rights: 2141, 2140, 2144, 2101 | guarded

-- Voucher lines for linking a journal line to a voucher: the voucher's
-- category, number and period (PeriodYear, PeriodNo, PeriodID) with the
-- line's account code, entry and line number.
SELECT DocNum, NumCa, PeriodYear, PeriodNo, PeriodID, ItAcctCode, ItCur, DocEntry, DocIt, DocDate, DocStatus
FROM (SELECT H.DocNum, H.NumCa, P.[Year] AS PeriodYear, P.[No] AS PeriodNo, H.PeriodID, A.AcctCode AS ItAcctCode,
             I.ItCur, I.DocEntry, I.DocIt, H.DocDate, H.DocStatus
      FROM T0210120 I
      JOIN T0210100 H ON H.DocEntry = I.DocEntry
      LEFT JOIN T0102000 P ON P.PeriodID = H.PeriodID
      LEFT JOIN T0102010 A ON A.AcctID = I.ItAcctID
      ) TX
