-- SysTag: QX
-- SqlTag: FINDocPurPayment
-- rights: 2202 | guarded
-- bill: header
-- writes: T0330100
-- update: TableName=T0220200 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/SettleHeader.sql supplier without SettleTag} | KeyFieldList=DocEntry

SELECT {columns: server/accountset/sql/columns/SettleHeader.sql supplier without SettleTag}, AcctCode,
       AcctName, AcctCurr, POName, SDocBalance
FROM (SELECT {columns H.: server/accountset/sql/columns/SettleHeader.sql supplier without SettleTag},
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(68)) AS AcctCode,
             CAST((SELECT A.AcctName FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(128)) AS AcctName,
             CAST((SELECT A.CurrCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(8)) AS AcctCurr,
             CAST((SELECT P.POName FROM T0103020 P WHERE P.POCode = H.POCode) AS nvarchar(50)) AS POName,
             CAST(NULL AS numeric(19,6)) AS SDocBalance
      FROM T0220200 H) Q
-- 采购付款 headers (2202) for the bill and its posting, with the paying account's
-- code, name and currency, the purchase organisation's name and an empty
-- SDocBalance that the document fills with the supplier's balance
-- (GetSuppBalance) while it is a draft. A derived table, so conditions
-- name every column unqualified; the update writes only T0220200's columns.
-- SettleTag is left out: only the server's settlement
-- (server/routines/Settlement) moves it.
-- The posting writes the account a line paid on an order into the order header
-- under this type.
