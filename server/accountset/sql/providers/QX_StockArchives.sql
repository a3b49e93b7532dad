-- SysTag: QX
-- SqlTag: StockArchives
-- rights: column:ObjType | guarded
-- update: TableName=T0101059 | UpdateMode=0 | UpdateFieldList=ObjType,DocEntry,DocIt,DocItID,ItNum,CalID,PartID,PartCode,ItDesc,FTCode,WHCode,UMCode,PackUM,PackUMRate,PackQty,Qty,Price,Total,BatchNo,DefProp0,DefProp1,DefProp2,DefProp3,DefProp4,DefProp5,DefProp6,DefProp7,DefProp8,DefProp9,InPackQty,InQty,InPrice,InTotal,OutPackQty,OutQty,OutPrice,OutTotal,CLPackQty,CLQty,CLTotal,CLTag,CTPackQty,CTQty,CTTotal,DebitAcctID,CreditAcctID,EnterID,PostTag | KeyFieldList=InOutID
SELECT InOutID, ObjType, DocEntry, DocIt, DocItID, ItNum, CalID, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode,
       PackUM, PackUMRate, PackQty, Qty, Price, Total, BatchNo, DefProp0, DefProp1, DefProp2, DefProp3, DefProp4,
       DefProp5, DefProp6, DefProp7, DefProp8, DefProp9, InPackQty, InQty, InPrice, InTotal, OutPackQty, OutQty,
       OutPrice, OutTotal, CLPackQty, CLQty, CLTotal, CLTag, CTPackQty, CTQty, CTTotal, DebitAcctID, CreditAcctID,
       EnterID, PostTag
FROM T0101059
-- InOutID is given by the table: an insert leaves it out.
