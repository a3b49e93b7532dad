-- SysTag: QX
-- SqlTag: SALDocRetailIt
-- rights: 8109 | guarded
-- bill: lines T0810900
-- update: TableName=T0810920 | UpdateMode=0 | UpdateFieldList=DocEntry,DocIt,ItNum,PartID,PartCode,ItDesc,FTCode,WHCode,UMCode,UMName,Qty,OpenQty,OpenWH,OpenOut,OReturnQty,FreeTxt,PackNo,BaseRef,OrdEntry,OrdIt,OrdRef,OrdDate,DefProp0,DefProp1,DefProp2,DefProp3,DefProp4,DefProp5,DefProp6,DefProp7,DefProp8,DefProp9,Price,TaxID,TaxPrcnt,BaseItPrice,ItTotal,ItTotalFC,TaxSum,TaxSumFC,FactCostFC,PostTotal,PostTotalFC,PostPrice,WastageQty,FreeQty,ItCur,ExchRate,DeciDigit,BaseType,BaseEntry,BaseIt,BaseDebitAcctID,PostQty,PostOpen,PostOpenQty,BaseRepost,BaseQty,BaseTotal,DebitAcctID,CreditAcctID | KeyFieldList=DocEntry,DocIt

SELECT L.RowID, L.DocEntry, L.DocIt, L.ItNum, L.PartID, L.PartCode, L.ItDesc, L.FTCode, L.WHCode, L.UMCode,
       L.UMName, L.Qty, L.OpenQty, L.OpenWH, L.OpenOut, L.OReturnQty, L.FreeTxt, L.PackNo, L.BaseRef,
       L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate, L.DefProp0, L.DefProp1, L.DefProp2, L.DefProp3, L.DefProp4,
       L.DefProp5, L.DefProp6, L.DefProp7, L.DefProp8, L.DefProp9, L.Price, L.TaxID, L.TaxPrcnt, L.BaseItPrice,
       L.ItTotal, L.ItTotalFC, L.TaxSum, L.TaxSumFC, L.FactCostFC, L.PostTotal, L.PostTotalFC, L.PostPrice,
       L.WastageQty, L.FreeQty, L.ItCur, L.ExchRate, L.DeciDigit, L.BaseType, L.BaseEntry, L.BaseIt,
       L.BaseDebitAcctID, L.PostQty, L.PostOpen, L.PostOpenQty, L.BaseRepost, L.BaseQty, L.BaseTotal,
       L.DebitAcctID, L.CreditAcctID,
       I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase
FROM T0810920 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 零售单 lines (8109), the invoice lines' layout, with what the posting reads
-- of the line's item and warehouse (read only; see QX_SALDocInvoiceIt).
