-- SysTag: QX
-- SqlTag: FINDocReceivableWriteOff
-- rights: 2309 | guarded
-- bill: header
-- update: TableName=T0230900 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/SettleHeader.sql customer without SettleTag}, ReTag | KeyFieldList=DocEntry

SELECT {columns: server/accountset/sql/columns/SettleHeader.sql customer without SettleTag}, ReTag, AcctCode,
       AcctName, AcctCurr, SOName, CDocBalance
FROM (SELECT {columns H.: server/accountset/sql/columns/SettleHeader.sql customer without SettleTag}, H.ReTag,
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(68)) AS AcctCode,
             CAST((SELECT A.AcctName FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(128)) AS AcctName,
             CAST((SELECT A.CurrCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(8)) AS AcctCurr,
             CAST((SELECT S.SOName FROM T0108104 S WHERE S.SOCode = H.SOCode) AS nvarchar(50)) AS SOName,
             CAST(NULL AS numeric(19,6)) AS CDocBalance
      FROM T0230900 H) Q
-- 应收冲销 headers (2309) for the bill and its posting, with the default
-- account's code, name and currency, the sales office's name and an empty
-- CDocBalance that the write-off fills with the customer's debt while it
-- is a draft. A derived table, so conditions name every column
-- unqualified; SettleTag is left out: only the server's settlement moves it.
