-- SysTag: QX
-- SqlTag: PURDocReceiptIt
-- rights: 3302 | guarded
-- bill: lines T0330200
-- update: TableName=T0330220 | UpdateMode=0 | UpdateFieldList=DocEntry,DocIt,ItNum,PartID,PartCode,ItDesc,FTCode,WHCode,UMCode,UMName,Qty,OpenQty,OpenWH,OpenOut,OReturnQty,FreeTxt,PackNo,BaseRef,OrdEntry,OrdIt,OrdRef,OrdDate,DefProp0,DefProp1,DefProp2,DefProp3,DefProp4,DefProp5,DefProp6,DefProp7,DefProp8,DefProp9,Price,ItCur,ExchRate,DeciDigit,BaseType,BaseTypeWH,BaseEntry,BaseIt,BaseQty,BaseDebitAcctID,BaseCreditAcctID,PostQty,PostPrice,PostTotal,PostTotalFC,OpenSum,DebitAcctID,CreditAcctID,WaitQty,CheckingQty | KeyFieldList=DocEntry,DocIt

SELECT L.RowID, L.DocEntry, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc, L.FTCode, L.WHCode, L.UMCode,
       L.UMName, L.Qty, L.OpenQty, L.OpenWH, L.OpenOut, L.OReturnQty, L.FreeTxt, L.PackNo, L.BaseRef,
       L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate, L.DefProp0, L.DefProp1, L.DefProp2, L.DefProp3, L.DefProp4,
       L.DefProp5, L.DefProp6, L.DefProp7, L.DefProp8, L.DefProp9, L.Price, L.ItCur, L.ExchRate, L.DeciDigit,
       L.BaseType, L.BaseTypeWH, L.BaseEntry, L.BaseIt, L.BaseQty, L.BaseDebitAcctID, L.BaseCreditAcctID,
       L.PostQty, L.PostPrice, L.PostTotal, L.PostTotalFC, L.OpenSum, L.DebitAcctID, L.CreditAcctID,
       L.WaitQty, L.CheckingQty,
       I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase
FROM T0330220 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- Purchase receipt lines (3302) with what the posting reads of the line's item
-- and warehouse (read only): the item's account case AcctCase ("C" by
-- class MCCode, "G" by group MCa) and cost case CoCase, the warehouse's
-- cost case WHCoCase. RowID is given by the table: an insert leaves it out.
