-- SysTag: QX
-- SqlTag: FINDocBankJournal
-- rights: 2141, 2140, 2142 | guarded
-- update: TableName=T0211400 | UpdateMode=1 | UpdateFieldList=JournalID,ItAcctID,ItCur,ExchRate,DeciDigit,FormatStr,DocDate,DateIndex,DocPeriodID,DocPeriodNo,DocPeriodCode,DocPeriodName,ItDC,ItDebitFC,ItCreditFC,ItTotalFC,ItDebit,ItCredit,ItExplanation,PayMethod,PayNum,PayDate,PayID,Handler,Remark,ItYear,PeriodID,PeriodNo,NumCa,DocNum,DocEntry,DocIt,AccesCount,OffsettingAcctID,OffsettingAcctCode,OffsettingAcctName,OffsettingExplanation,ACItemFormat,SupplierID,SuppCode,SuppName,CustomerID,CustCode,CustName,DeptID,DeptCode,DeptName,EmpID,EmpCode,EmpName,FTCode,WHCode,WHName,PartID,PartCode,PartDesc,ProjCode,ProjTitle,OGCode,OGName,SOCode,SOName,POCode,POName,DefRef1,DefRef1Code,DefRef1Name,DefRef2,DefRef2Code,DefRef2Name,DefRef3,DefRef3Code,DefRef3Name,DefRef4,DefRef4Code,DefRef4Name,DefRef5,DefRef5Code,DefRef5Name,DefRef6,DefRef6Code,DefRef6Name,DefRef7,DefRef7Code,DefRef7Name,DefRef8,DefRef8Code,DefRef8Name,OffsettingDesc,ItCurFC,CurrValueFC0,CurrValueFC1,CurrValueFC2,CurrValueFC3,CurrValueFC4,CurrValueFC5,CollateTag,CollateID,CollateDate,CollatePeriod,InitTag,HandWrtten,SourceDesc,Maker,MakerID,MakeDate,Modifier,ModifierID,ModifiyDate | KeyFieldList=JournalID

-- Bank journal lines (T0211400) with the list columns by joins: the bank account
-- (AcctCode, AcctName, AcctDC, IsBank), the currencies, the periods of the
-- line, of its voucher and of its collation, and the linked voucher
-- (DocSNum … BaseRef, ForType "Cash" when the journal made it); ItBalance and
-- ItBalanceFC are the list's running balance (always NULL here).
SELECT L.JournalID, L.ItAcctID, L.ItCur, L.ExchRate, L.DeciDigit, L.FormatStr, L.DocDate, L.DateIndex,
       L.DocPeriodID, L.DocPeriodNo, L.DocPeriodCode, L.DocPeriodName, L.ItDC, L.ItDebitFC, L.ItCreditFC,
       L.ItTotalFC, L.ItDebit, L.ItCredit, L.ItExplanation, L.PayMethod, L.PayNum, L.PayDate, L.PayID, L.Handler,
       L.Remark, L.ItYear, L.PeriodID, L.PeriodNo, L.NumCa, L.DocNum, L.DocEntry, L.DocIt, L.AccesCount,
       L.OffsettingAcctID, L.OffsettingAcctCode, L.OffsettingAcctName, L.OffsettingExplanation, L.ACItemFormat,
       L.SupplierID, L.SuppCode, L.SuppName, L.CustomerID, L.CustCode, L.CustName, L.DeptID, L.DeptCode, L.DeptName,
       L.EmpID, L.EmpCode, L.EmpName, L.FTCode, L.WHCode, L.WHName, L.PartID, L.PartCode, L.PartDesc, L.ProjCode,
       L.ProjTitle, L.OGCode, L.OGName, L.SOCode, L.SOName, L.POCode, L.POName, L.DefRef1, L.DefRef1Code,
       L.DefRef1Name, L.DefRef2, L.DefRef2Code, L.DefRef2Name, L.DefRef3, L.DefRef3Code, L.DefRef3Name, L.DefRef4,
       L.DefRef4Code, L.DefRef4Name, L.DefRef5, L.DefRef5Code, L.DefRef5Name, L.DefRef6, L.DefRef6Code,
       L.DefRef6Name, L.DefRef7, L.DefRef7Code, L.DefRef7Name, L.DefRef8, L.DefRef8Code, L.DefRef8Name,
       L.OffsettingDesc, L.ItCurFC, L.CurrValueFC0, L.CurrValueFC1, L.CurrValueFC2, L.CurrValueFC3, L.CurrValueFC4,
       L.CurrValueFC5, L.CollateTag, L.CollateID, L.CollateDate, L.CollatePeriod, L.InitTag, L.HandWrtten,
       L.SourceDesc, L.Maker, L.MakerID, L.MakeDate, L.Modifier, L.ModifierID, L.ModifiyDate,
       A.AcctCode, A.AcctName, A.DC AS AcctDC, A.IsBank,
       C.CurrName, F.CurrName AS CurrNameFC, F.FormatStr AS FormatStrFC,
       CAST(ISNULL(O.CurrCode, 'ALLCUR') AS nvarchar(10)) AS OAC_CurrCode,
       P.PeriodCode, P.PeriodName, DP.[Year] AS DocPeriodYear, DP.CashierPost,
       CP.PeriodCode AS CollatePeriodCode, CP.PeriodName AS CollatePeriodName,
       V.DocSNum, V.ObjType, V.ApproveTag, V.CheckTag, V.DueTag, V.AutoTag, V.DocStatus, V.JrnlMemo,
       V.BaseType, V.BaseEntry, V.BaseRef, V.ForType,
       CAST(NULL AS numeric(19,6)) AS ItBalance, CAST(NULL AS numeric(19,6)) AS ItBalanceFC
FROM T0211400 L
LEFT JOIN T0102010 A ON A.AcctID = L.ItAcctID
LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur
LEFT JOIN T0100035 F ON F.CurrCode = L.ItCurFC
LEFT JOIN T0102010 O ON O.AcctID = L.OffsettingAcctID
LEFT JOIN T0102000 P ON P.PeriodID = L.PeriodID
LEFT JOIN T0102000 DP ON DP.PeriodID = L.DocPeriodID
LEFT JOIN T0102000 CP ON CP.PeriodID = L.CollatePeriod
LEFT JOIN T0210100 V ON V.DocEntry = L.DocEntry
