-- SysTag: QX
-- SqlTag: DMPZZ
-- rights: 2101, 2008 | open
-- update: TableName=T0210010 | UpdateMode=1 | UpdateFieldList=NumCa,CaptionDesc,InDebit,InCredit,InDebitOrCredit,OutDebit,OutCredit,OutDebitOrCredit,PrintTemplateID | KeyFieldList=NumCa

-- The voucher words with their account rules (T0210010); the word's text
-- (NumDesc) and first number (FristNum) are its GL voucher numbering
-- definition's (read only here: the voucher-word editor writes them through
-- QX_DMDocNum). CaptionDesc is the voucher kind's name (the voucher's
-- title; where it is empty the voucher shows the word).
SELECT NumCa, NumDesc, CaptionDesc, FristNum, InDebit, InCredit, InDebitOrCredit, OutDebit, OutCredit,
       OutDebitOrCredit, PrintTemplateID
FROM (SELECT W.NumCa, N.NumDesc, W.CaptionDesc, N.FristNum, W.InDebit, W.InCredit,
             W.InDebitOrCredit, W.OutDebit, W.OutCredit, W.OutDebitOrCredit, W.PrintTemplateID
      FROM T0210010 W
      LEFT JOIN T0000030 N ON N.ObjType = 2101 AND N.NumCa = W.NumCa) TX
