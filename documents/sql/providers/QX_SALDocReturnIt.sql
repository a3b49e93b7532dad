-- SysTag: QX
-- SqlTag: SALDocReturnIt
-- rights: 8104 | guarded
-- bill: lines T0810400
-- update: TableName=T0810420 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql sales} | KeyFieldList=DocEntry,DocIt
SELECT {columns L.: server/accountset/sql/columns/TradeLine.sql sales},
       I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase
FROM T0810420 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- Sales return lines, in the order of DocIt on the client, with what the
-- posting reads of the line's item and warehouse (read only): account case
-- AcctCase, group MCa, class MCCode, cost case CoCase, WHCoCase.
