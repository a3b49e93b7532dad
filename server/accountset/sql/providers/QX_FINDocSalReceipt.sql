-- SysTag: QX
-- SqlTag: FINDocSalReceipt
-- rights: 2302 | guarded
-- bill: header
-- writes: T0810100
-- update: TableName=T0230200 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/SettleHeader.sql customer without SettleTag} | KeyFieldList=DocEntry

SELECT {columns: server/accountset/sql/columns/SettleHeader.sql customer without SettleTag}, AcctCode,
       AcctName, AcctCurr, SOName, CDocBalance
FROM (SELECT {columns H.: server/accountset/sql/columns/SettleHeader.sql customer without SettleTag},
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(68)) AS AcctCode,
             CAST((SELECT A.AcctName FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(128)) AS AcctName,
             CAST((SELECT A.CurrCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(8)) AS AcctCurr,
             CAST((SELECT S.SOName FROM T0108104 S WHERE S.SOCode = H.SOCode) AS nvarchar(50)) AS SOName,
             CAST(NULL AS numeric(19,6)) AS CDocBalance
      FROM T0230200 H) Q
-- 销售收款 headers (2302) for the bill and its posting, with the receiving
-- account's code, name and currency, the sales office's name and an empty
-- CDocBalance that the receipt fills with the customer's current debt
-- (GetCustBalance) while it is a draft. A derived table, so conditions
-- name every column unqualified; the update writes only T0230200's
-- columns. SettleTag is left out: only the server's settlement
-- (server/routines/Settlement) moves it.
-- The posting writes the account a line paid on an order into the order header
-- under this type.
