-- SysTag: QX
-- SqlTag: SAlGatheringCheck
-- rights: 8139 | guarded
-- reads: T0100035, T0108010, T0220900, T0220920, T0230200, T0230220, T0230300, T0230320, T0230900, T0230920, T0810200, T0810300, T0810400, T0810700, T0811300
SELECT S.RowID, S.DocStatus, S.DocNum, S.DocDate, S.DocCustName, S.SOCode, S.OGCode, S.PayMethod, S.PayNum,
       S.DocCur, S.DocRate, S.DocDebit, S.DocDebitFC, S.DocCredit, S.DocCreditFC, S.DocBalance, S.DocBalanceFC,
       S.CustBalance, S.CustBalanceFC, S.JrnlID, S.ItExplanation, S.Remark, S.Maker, S.MakerID, S.MakeDate,
       S.Modifier, S.ModifierID, S.ModifiyDate, S.Ratifier, S.RatifierID, S.ApproveDate, S.ObjType, S.DocEntry,
       S.DocIt, S.CustomerID, S.SpID, S.DocAcctID, S.BaseType, S.BaseEntry, S.ItCase,
       S.CustCode, S.FormatStr,
       CASE WHEN S.ObjType = 8113 AND S.DocEntry = 0 THEN 0 ELSE 1 END AS RowOrder
FROM #TSalGatheringCheck S
-- The customer statement's rows (客户对账单, read only): the session table
-- #TSalGatheringCheck that the statement's batch (modules/salesplus/
-- batches/SAL_cmData.sql) drops, creates and fills before it is read. The
-- rows carry the customer's code from the customer file and the display
-- format of their currency as the batch writes them, so the read joins
-- nothing. The tables listed under "reads" are those the batch reads.
-- RowOrder is 0 on the opening row and 1 on the others: the statement orders
-- by DocDate, RowOrder, ApproveDate, so the opening row (no approval date)
-- comes first on the begin date before the drafts of that date.
