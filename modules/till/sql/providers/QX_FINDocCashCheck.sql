-- SysTag: QX
-- SqlTag: FINDocCashCheck
-- rights: 2152, read 2155 | guarded
-- update: TableName=T0211900 | UpdateMode=1 | UpdateFieldList=CheckID,CheckDate,CheckAcctID,DocCur,DocRate,DocValue,Maker,MakerID,MakeDate,Remark | KeyFieldList=CheckID

-- Cash count sheets (T0211900) with, read-only, the counted account's code
-- (CheckAcctCode), its caption CheckAcctName (the name when it holds the
-- code, else code " - " name), AcctCodeName (code " - " name) and the
-- currency's name, decimals and format. The list reads "WHERE CheckDate >
-- '…' ORDER BY CheckDate DESC, CheckAcctCode", the collation "TOP 1 WHERE
-- CheckAcctID = … AND DocCur = '…' AND CheckDate = '…'".
SELECT CheckID, CheckDate, CheckAcctID, DocCur, DocRate, DocValue, Maker, MakerID, MakeDate, Remark,
       CheckAcctCode, CheckAcctName, AcctCodeName, CurrName, DeciDigit, FormatStr
FROM (SELECT H.CheckID, H.CheckDate, H.CheckAcctID, H.DocCur, H.DocRate, H.DocValue, H.Maker, H.MakerID, H.MakeDate,
             H.Remark, A.AcctCode AS CheckAcctCode,
             CAST(CASE WHEN A.AcctName LIKE '%' + A.AcctCode + '%' THEN A.AcctName
                       ELSE A.AcctCode + ' - ' + A.AcctName END AS nvarchar(200)) AS CheckAcctName,
             CAST(A.AcctCode + ' - ' + A.AcctName AS nvarchar(200)) AS AcctCodeName,
             C.CurrName, C.DeciDigit, C.FormatStr
      FROM T0211900 H
      LEFT JOIN T0102010 A ON A.AcctID = H.CheckAcctID
      LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur) TX
