-- SysTag: QX
-- SqlTag: PURDocLoanNoteIt
-- rights: 3307 | guarded
-- bill: lines T0330700
-- update: TableName=T0330720 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql purchase-credit without RowID},BaseDistrbSum,FactQty,OpenDistrbSum,CustomerQty,InvoiceRetrunTag | KeyFieldList=DocEntry,DocIt

SELECT {columns L.: server/accountset/sql/columns/TradeLine.sql purchase-credit}, L.BaseDistrbSum, L.FactQty,
       L.OpenDistrbSum, L.CustomerQty, L.InvoiceRetrunTag,
       I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase
FROM T0330720 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 采购贷项账单 lines (3307): the trade line column set (tag purchase-credit)
-- with the credit note's own columns and what the posting reads of the
-- line's item and warehouse (read only): the item's account case AcctCase
-- ("C" by class MCCode, "G" by group MCa) and cost case CoCase, the
-- warehouse's cost case WHCoCase. RowID is given by the table: an insert
-- leaves it out.
