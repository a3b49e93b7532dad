-- SysTag: QX
-- SqlTag: PurPaymentCheck
-- rights: 3339 | guarded
-- reads: T0100035, T0103010, T0220200, T0220220, T0220300, T0220320, T0220900, T0220920, T0230900, T0230920, T0330200, T0330300, T0330400, T0330700, T0331300
SELECT S.RowID, S.DocStatus, S.DocNum, S.DocDate, S.DocSuppName, S.POCode, S.PayMethod, S.PayNum,
       S.DocCur, S.DocRate, S.DocDebit, S.DocDebitFC, S.DocCredit, S.DocCreditFC, S.DocBalance, S.DocBalanceFC,
       S.SuppBalance, S.SuppBalanceFC, S.JrnlID, S.ItExplanation, S.Remark, S.Maker, S.MakerID, S.MakeDate,
       S.Modifier, S.ModifierID, S.ModifiyDate, S.Ratifier, S.RatifierID, S.ApproveDate, S.ObjType, S.DocEntry,
       S.DocIt, S.SupplierID, S.BuyerID, S.DocAcctID, S.BaseType, S.BaseEntry, S.ItCase,
       S.SuppCode, S.FormatStr,
       CASE WHEN S.ObjType = 3313 AND S.DocEntry = 0 THEN 0 ELSE 1 END AS RowOrder
FROM #TPurPaymentCheck S
-- The supplier statement's rows (供应商对账单, read only): the session table
-- #TPurPaymentCheck that the statement's batch (modules/buyplus/batches/
-- PUR_cmData.sql) drops, creates and fills before it is read. The rows carry
-- the supplier's code and the display format of their currency as the batch
-- writes them, so the read joins nothing. The tables listed under "reads"
-- are those the batch reads. RowOrder is 0 on the opening row and 1 on the
-- others: the statement orders by DocDate, RowOrder, ApproveDate, so the
-- opening row (no approval date) comes first on the begin date before the
-- drafts of that date.
