-- SysTag: QX
-- SqlTag: DMPZZ
-- rights: 2101 | open
-- update: TableName=T0210010 | UpdateMode=1 | UpdateFieldList=NumCa,InDebit,InCredit,InDebitOrCredit,OutDebit,OutCredit,OutDebitOrCredit | KeyFieldList=NumCa

-- The voucher words with their account rules (T0210010), the caption of
-- each word being the NumDesc of its GL voucher numbering category.
SELECT W.NumCa, N.NumDesc AS CaptionDesc, W.InDebit, W.InCredit, W.InDebitOrCredit, W.OutDebit, W.OutCredit,
       W.OutDebitOrCredit
FROM T0210010 W
LEFT JOIN T0000030 N ON N.ObjType = 2101 AND N.NumCa = W.NumCa
