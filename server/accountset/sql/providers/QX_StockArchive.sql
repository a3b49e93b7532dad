-- SysTag: QX
-- SqlTag: StockArchive
-- rights: column:ObjType | guarded
-- update: TableName=T0101058 | UpdateMode=0 | KeyFieldList=ObjType,DocEntry
SELECT ObjType, DocEntry, DocNum, NumCa, DocType, DocDate, DocStatus, FTCode, WHCode, DeptID, EmpID,
       SupplierID, CustomerID, DocPartID, CurrCode, DocTotal, Remark, JrnlID, JrnlMemo, AutoPost, PostTag,
       PostID, CalID, Maker, MakerID, MakeDate, Ratifier, RatifierID, ApproveDate
FROM T0101058
