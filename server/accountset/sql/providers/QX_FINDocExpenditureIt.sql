-- SysTag: QX
-- SqlTag: FINDocExpenditureIt
-- rights: 2204 | guarded
-- bill: lines T0220400
-- update: TableName=T0220420 | UpdateMode=0 | UpdateFieldList=DocEntry,DocIt,ItNum,ItAcctID,ItDesc,ItExplanation,ItStatus,ItCur,ExchRate,DeciDigit,FormatStr,ItTotal,ItTotalFC,Project,Remark,FreeTxt | KeyFieldList=DocEntry,DocIt

-- 支出 lines (2204): the stored columns and, read only, the line account's
-- code and name (ItAcctCode, ItAcctName). A derived table, so conditions
-- name every column unqualified.
SELECT DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItAcctName, ItDesc, ItExplanation, ItStatus, ItCur, ExchRate,
       DeciDigit, FormatStr, ItTotal, ItTotalFC, Project, Remark, FreeTxt
FROM (SELECT L.DocEntry, L.DocIt, L.ItNum, L.ItAcctID, CAST(A.AcctCode AS nvarchar(68)) AS ItAcctCode,
             CAST(A.AcctName AS nvarchar(128)) AS ItAcctName, L.ItDesc, L.ItExplanation, L.ItStatus, L.ItCur, L.ExchRate,
             L.DeciDigit, L.FormatStr, L.ItTotal, L.ItTotalFC, L.Project, L.Remark, L.FreeTxt
      FROM T0220420 L
      LEFT JOIN T0102010 A ON A.AcctID = L.ItAcctID) Q
