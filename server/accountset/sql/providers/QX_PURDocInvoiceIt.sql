-- SysTag: QX
-- SqlTag: PURDocInvoiceIt
-- rights: 3303 | guarded
-- bill: lines T0330300
-- update: TableName=T0330320 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql purchase-invoice without RowID},BaseDistrbSum,FactQty,OpenDistrbSum,CustomerQty | KeyFieldList=DocEntry,DocIt

SELECT {columns L.: server/accountset/sql/columns/TradeLine.sql purchase-invoice}, L.BaseDistrbSum, L.FactQty,
       L.OpenDistrbSum, L.CustomerQty,
       I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase
FROM T0330320 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 采购账单 lines (3303) with what the posting reads of the line's item
-- and warehouse (read only): the item's account case AcctCase ("C" by
-- class MCCode, "G" by group MCa) and cost case CoCase, the warehouse's
-- cost case WHCoCase. The line is the trade line column set (tag
-- purchase-invoice) with the invoice's own columns. RowID is given by the
-- table: an insert leaves it out.
