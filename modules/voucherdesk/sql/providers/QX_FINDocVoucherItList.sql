-- SysTag: QX
-- SqlTag: FINDocVoucherItList
-- rights: 2101 | guarded
-- bill: lines T0210100
-- update: TableName=T0210120 | UpdateMode=0 | UpdateFieldList=DocEntry,DocIt,ItNum,ItExplanation,ItExExplanation,ItAcctID,ItAcctCode,ItAcctName,ItDesc,AcctDC,AcctIsCash,AcctIsBank,AcctJournal,AcctIsCashFlow,UMCode,UMName,ItCur,ExchRate,DeciDigit,FormatStr,ItDebit,ItCredit,ItDebitFC,ItCreditFC,ItTotalFC,ItDC,Qty,Price,SupplierID,SuppCode,SuppName,CustomerID,CustCode,CustName,DeptID,DeptCode,DeptName,EmpID,EmpCode,EmpName,FTCode,WHCode,WHName,PartID,PartCode,PartDesc,POCode,POName,OGCode,OGName,SOCode,SOName,DefRef1,DefRef1Code,DefRef1Name,DefRef2,DefRef2Code,DefRef2Name,DefRef3,DefRef3Code,DefRef3Name,DefRef4,DefRef4Code,DefRef4Name,DefRef5,DefRef5Code,DefRef5Name,DefRef6,DefRef6Code,DefRef6Name,DefRef7,DefRef7Code,DefRef7Name,DefRef8,DefRef8Code,DefRef8Name,Project,ProjCode,ProjTitle,PayMethod,PayDate,PayNum,TaxDate,Ref1,Ref2,Ref3,TaxID,BaseAmount | KeyFieldList=DocEntry,DocIt

SELECT DocDate, NumCa, NumDesc, DocNum, DocTaxDate, Handler, DocIndex, AccesCount, PeriodID, RefInfo1, RefInfo2, Remark, DocStatus, ApproveTag, CheckTag, DueTag, CashierID, AutoTag, DocEntry, DocIt, ItNum, ItExplanation, ItExExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, UMCode, UMName, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC, Qty, Price, SupplierID, SuppCode, SuppName, CustomerID, CustCode, CustName, DeptID, DeptCode, DeptName, EmpID, EmpCode, EmpName, FTCode, WHCode, WHName, PartID, PartCode, PartDesc, POCode, POName, OGCode, OGName, SOCode, SOName, DefRef1, DefRef1Code, DefRef1Name, DefRef2, DefRef2Code, DefRef2Name, DefRef3, DefRef3Code, DefRef3Name, DefRef4, DefRef4Code, DefRef4Name, DefRef5, DefRef5Code, DefRef5Name, DefRef6, DefRef6Code, DefRef6Name, DefRef7, DefRef7Code, DefRef7Name, DefRef8, DefRef8Code, DefRef8Name, Project, ProjCode, ProjTitle, PayMethod, PayDate, PayNum, TaxDate, Ref1, Ref2, Ref3, TaxID, BaseAmount, TaxPrcnt, RowID, AcctCode, LevelCode, ExportAcctName
FROM (SELECT TA.DocDate, TA.NumCa, TA.NumDesc, TA.DocNum, TA.TaxDate AS DocTaxDate, TA.Handler, TA.DocIndex, TA.AccesCount, TA.PeriodID, TA.RefInfo1, TA.RefInfo2, TA.Remark, TA.DocStatus, TA.ApproveTag, TA.CheckTag, TA.DueTag, TA.CashierID, TA.AutoTag, TB.DocEntry, TB.DocIt, TB.ItNum, TB.ItExplanation, TB.ItExExplanation, TB.ItAcctID, TB.ItAcctCode, TB.ItAcctName, TB.ItDesc, TB.AcctDC, TB.AcctIsCash, TB.AcctIsBank, TB.AcctJournal, TB.AcctIsCashFlow, TB.UMCode, TB.UMName, TB.ItCur, TB.ExchRate, TB.DeciDigit, TB.FormatStr, TB.ItDebit, TB.ItCredit, TB.ItDebitFC, TB.ItCreditFC, TB.ItTotalFC, TB.ItDC, TB.Qty, TB.Price, TB.SupplierID, TB.SuppCode, TB.SuppName, TB.CustomerID, TB.CustCode, TB.CustName, TB.DeptID, TB.DeptCode, TB.DeptName, TB.EmpID, TB.EmpCode, TB.EmpName, TB.FTCode, TB.WHCode, TB.WHName, TB.PartID, TB.PartCode, TB.PartDesc, TB.POCode, TB.POName, TB.OGCode, TB.OGName, TB.SOCode, TB.SOName, TB.DefRef1, TB.DefRef1Code, TB.DefRef1Name, TB.DefRef2, TB.DefRef2Code, TB.DefRef2Name, TB.DefRef3, TB.DefRef3Code, TB.DefRef3Name, TB.DefRef4, TB.DefRef4Code, TB.DefRef4Name, TB.DefRef5, TB.DefRef5Code, TB.DefRef5Name, TB.DefRef6, TB.DefRef6Code, TB.DefRef6Name, TB.DefRef7, TB.DefRef7Code, TB.DefRef7Name, TB.DefRef8, TB.DefRef8Code, TB.DefRef8Name, TB.Project, TB.ProjCode, TB.ProjTitle, TB.PayMethod, TB.PayDate, TB.PayNum, TB.TaxDate, TB.Ref1, TB.Ref2, TB.Ref3, TB.TaxID, TB.BaseAmount,
             TX0.TaxRate AS TaxPrcnt,
             CAST(CAST(TB.DocEntry AS nvarchar(12)) + '.' + CAST(TB.DocIt AS nvarchar(12)) AS nvarchar(40)) AS RowID,
             AC.AcctCode, AC.LevelCode, COALESCE(TB.ItAcctName, AC.FullName) AS ExportAcctName
      FROM T0210100 TA JOIN T0210120 TB ON TB.DocEntry = TA.DocEntry
           LEFT JOIN T0102010 AC ON AC.AcctID = TB.ItAcctID
           LEFT JOIN T0100110 TX0 ON TX0.TaxID = TB.TaxID) TX
-- GL voucher lines as the voucher exchange files hold them: one row per
-- line with its voucher's date, word, number, handler, sequence number,
-- attachment count and references (DocTaxDate is the voucher's TaxDate,
-- TaxDate the line's). The journal's export reads it under the journal's
-- conditions (states, AccountingLimit on AcctCode/LevelCode); the import
-- opens it empty and sends new lines, of which only T0210120's columns
-- are written. RowID keys a row ("DocEntry.DocIt"; the import gives new
-- rows a GUID text). TaxPrcnt is the rate of the line's tax code,
-- ExportAcctName the line's account name, else its account's full name
-- (lines saved without ItAcctName), which the export writes.
