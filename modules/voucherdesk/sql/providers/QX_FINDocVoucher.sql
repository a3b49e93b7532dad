-- SysTag: QX
-- SqlTag: FINDocVoucher
-- rights: 2101 | guarded
-- bill: header
-- update: TableName=T0210100 | UpdateMode=0 | KeyFieldList=DocEntry
-- writes: T0000039, T0210191, T0210192, T0211200, T0211300, T0211400, T0211500, T0210100, T0101058

SELECT DocEntry, ObjType, ObjName, NumCa, NumDesc, DocNum, HandWrtten, UserDocID, Printed, DocIndex, DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, AccesCount, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Reverse, ReverseTag, ReverseDate, AdjustmentTran, FixedExRate, VTempletID, VTempletNum, VTempletDesc, VDocType, RefInfo1, RefInfo2, BaseType, BaseEntry, BaseRef, DocSNum, Handler, MakerID, Maker, MakeDate, RatifierID, Ratifier, ApproveDate, CheckerID, Checker, CheckerDate, CashierID, CashierName, CashierDate, PurseBearer, Remark, CancelDate, DocType, DueDate, ForType, PeriodCode
FROM (SELECT TA.DocEntry, TA.ObjType, TA.ObjName, TA.NumCa, TA.NumDesc, TA.DocNum, TA.HandWrtten, TA.UserDocID, TA.Printed, TA.DocIndex, TA.DocDate, TA.TaxDate, TA.PeriodID, TA.DocStatus, TA.StatusDesc, TA.ApproveTag, TA.CheckTag, TA.DueTag, TA.AutoTag, TA.AccesCount, TA.DocCur, TA.DocRate, TA.DocDebit, TA.DocCredit, TA.JrnlMemo, TA.Reverse, TA.ReverseTag, TA.ReverseDate, TA.AdjustmentTran, TA.FixedExRate, TA.VTempletID, TA.VTempletNum, TA.VTempletDesc, TA.VDocType, TA.RefInfo1, TA.RefInfo2, TA.BaseType, TA.BaseEntry, TA.BaseRef, TA.DocSNum, TA.Handler, TA.MakerID, TA.Maker, TA.MakeDate, TA.RatifierID, TA.Ratifier, TA.ApproveDate, TA.CheckerID, TA.Checker, TA.CheckerDate, TA.CashierID, TA.CashierName, TA.CashierDate, TA.PurseBearer, TA.Remark, TA.CancelDate, TA.DocType, TA.DueDate, TA.ForType,
             (SELECT MAX(P.PeriodCode) FROM T0102000 P WHERE P.PeriodID = TA.PeriodID) AS PeriodCode
      FROM T0210100 TA) TX
-- GL voucher headers: the voucher entry form's header, its navigation list
-- and the find dialog. PeriodCode (the code of the voucher's period) is
-- read only; the derived table lets conditions name every column
-- unqualified (DocSNum, ObjName, CashierName, PurseBearer, PeriodCode).
-- Updates carry every old value in their WHERE clause, so of two sessions
-- writing one voucher the later fails its apply.
-- The tables declared writable under 2101 are those of the deletion
-- clean-up batch (TFinVoucherDM::BeforeDelete): the voucher lock row, the
-- voucher's write-off and reconciliation records and the journal lines'
-- voucher references.
-- GL journal: T0210100 itself is declared so that the journal's batches
-- (declaring it too) may set the vouchers' sign-off and posting marks, and
-- nothing else of them (server/core/rights/RightMapBatch: markWrites).
-- Period-end runs (modules/ledgerruns): CancelDate (when a voucher was
-- reversed), DocType and DueDate, which the runs' vouchers take.
-- ForType "Cash": a voucher the cashier's journals made from their lines.
