-- SysTag: QX
-- SqlTag: INVDocIntoIt
-- rights: 3511 | guarded
-- bill: lines T0351100
-- update: TableName=T0351120 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT L.DocEntry, L.DocIt, L.ItNum, L.ItStatus, L.PartID, L.PartCode, L.ItDesc, L.Marque, L.FTCode, L.WHCode,
       L.UMCode, L.UMName, L.Qty, L.Price, L.ItTotal, L.ItTotalFC, L.ItCur, L.ExchRate, L.DeciDigit, L.FreeTxt,
       L.PostPrice, L.PostTotal, L.PostTotalFC, L.DebitAcctID, L.CreditAcctID, L.BaseType, L.BaseEntry,
       L.BaseIt, L.BaseRef, I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase, W.WHName
FROM T0351120 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 其他入库单 lines with what the posting reads of the line's item and
-- warehouse (read only): the item's account case AcctCase ("C" by class
-- MCCode, "G" by group MCa) and cost case CoCase, the warehouse's cost case
-- WHCoCase and name WHName.
