-- SysTag: QX
-- SqlTag: FinGLComeGoHistory
-- rights: 2041 | guarded
-- update: TableName=T0210191 | UpdateMode=1 | UpdateFieldList=RecordID,ComeAndGoCheckID,DocEntry,DocIt,ItCur,MakerID,MakeDate,ItDebit,ItDebitFC,ItCredit,ItCreditFC,ItBalance,ItBalanceFC | KeyFieldList=RecordID

-- The write-off history (T0210191): the write-off opens it empty and
-- appends one row per line or opening it clears, RecordID taken from the
-- entity class "T0210191Record" and ComeAndGoCheckID from "T0210191" in
-- the write-off's transaction. The undo (P0210191) deletes rows.
SELECT RecordID, ComeAndGoCheckID, DocEntry, DocIt, ItCur, MakerID, MakeDate,
       ItDebit, ItDebitFC, ItCredit, ItCreditFC, ItBalance, ItBalanceFC
FROM T0210191
