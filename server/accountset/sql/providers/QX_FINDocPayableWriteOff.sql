-- SysTag: QX
-- SqlTag: FINDocPayableWriteOff
-- rights: 2209 | guarded
-- bill: header
-- update: TableName=T0220900 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/SettleHeader.sql supplier without SettleTag}, ReTag | KeyFieldList=DocEntry

SELECT {columns: server/accountset/sql/columns/SettleHeader.sql supplier without SettleTag}, ReTag, AcctCode,
       AcctName, AcctCurr, POName, SDocBalance
FROM (SELECT {columns H.: server/accountset/sql/columns/SettleHeader.sql supplier without SettleTag}, H.ReTag,
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(68)) AS AcctCode,
             CAST((SELECT A.AcctName FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(128)) AS AcctName,
             CAST((SELECT A.CurrCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(8)) AS AcctCurr,
             CAST((SELECT P.POName FROM T0103020 P WHERE P.POCode = H.POCode) AS nvarchar(50)) AS POName,
             CAST(NULL AS numeric(19,6)) AS SDocBalance
      FROM T0220900 H) Q
-- 应付冲销 headers (2209) for the bill and its posting, with the default
-- account's code, name and currency, the purchase organisation's name and an empty
-- SDocBalance that the write-off fills with the supplier's balance while it
-- is a draft. A derived table, so conditions name every column
-- unqualified; SettleTag is left out: only the server's settlement moves it.
