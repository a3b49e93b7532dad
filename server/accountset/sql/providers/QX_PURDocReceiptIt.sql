-- SysTag: QX
-- SqlTag: PURDocReceiptIt
-- rights: 3302, 3312 | guarded
-- bill: lines T0330200
-- update: TableName=T0330220 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql purchase-receipt without RowID},CheckingQty | KeyFieldList=DocEntry,DocIt

SELECT {columns L.: server/accountset/sql/columns/TradeLine.sql purchase-receipt}, L.CheckingQty,
       I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase
FROM T0330220 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- Purchase receipt lines (3302) with what the posting reads of the line's item
-- and warehouse (read only): the item's account case AcctCase ("C" by
-- class MCCode, "G" by group MCa) and cost case CoCase, the warehouse's
-- cost case WHCoCase. The line is the trade line column set (tag
-- purchase-receipt) with the checked quantity CheckingQty. RowID is given by
-- the table: an insert leaves it out.
