-- SysTag: QX
-- SqlTag: FINDocVoucherPost
-- rights: 2101, 2202, 2203, 2204, 2205, 2206, 2207, 2208, 2209, 2302, 2303, 2304, 2305, 2309, 3302, 3303, 3304, 3307, 3503, 3504, 3505, 3506, 3511, 3516, 3517, 3521, 3526, 8102, 8103, 8104, 8106, 8107, 8109 | open
-- writes: T0000039, T0101051, T0101052, T0101058, T0330100, T0330200, T0330400, T0810100, T0810200, T0810400
-- update: TableName=T0210100 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, ObjName, NumCa, NumDesc, DocNum, HandWrtten, UserDocID, Printed, DocIndex, DocDate,
       TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, AccesCount, DocCur,
       DocRate, DocDebit, DocCredit, JrnlMemo, Reverse, ReverseTag, ReverseDate, AdjustmentTran, FixedExRate,
       VTempletID, VTempletNum, VTempletDesc, VDocType, RefInfo1, RefInfo2, BaseType, BaseEntry, BaseRef,
       DocSNum, Handler, MakerID, Maker, MakeDate, RatifierID, Ratifier, ApproveDate, CheckerID, Checker,
       CheckerDate, CashierID, CashierName, CashierDate, PurseBearer, Remark, DocType, DueDate
FROM T0210100
-- GL voucher headers as the posting engine writes them (every column of
-- T0210100), and the newest voucher's PeriodID for the period dialog.
-- A voucher is written by whoever may write vouchers or one of the
-- documents that post: the types above, each needing level 1 or 2. Under
-- the same types a batch takes the voucher lock row (T0000039) and the
-- engine's back-link batch writes the voucher id into the posting records
-- (T0101051, T0101052, T0101058) and into the documents a payment or
-- receipt settles: purchase orders, receipts and returns (T0330100,
-- T0330200, T0330400), sales orders, deliveries and returns (T0810100,
-- T0810200, T0810400) - bill headers, written by a batch only as an update
-- of JrnlID alone.
