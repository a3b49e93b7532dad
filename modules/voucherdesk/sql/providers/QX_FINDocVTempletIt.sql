-- SysTag: QX
-- SqlTag: FINDocVTempletIt
-- rights: 2102 | open
-- update: TableName=T0210220 | UpdateMode=1 | KeyFieldList=DocEntry,DocIt

-- Voucher template lines, with the level code of the line's account.
SELECT l.DocEntry, l.DocIt, l.ItNum, l.ItExplanation, l.ItExExplanation, l.ItAcctID, l.ItAcctCode, l.ItAcctName, l.ItDesc, l.AcctDC, l.AcctACurrAcct, l.AcctQtyEnter, l.AcctIsCash, l.AcctIsBank, l.AcctJournal, l.AcctIsCashFlow, l.AcctCurrCode, l.ACItemFormat, l.UMCode, l.UMName, l.ItCur, l.ExchRate, l.DeciDigit, l.FormatStr, l.ItDebit, l.ItCredit, l.ItDebitFC, l.ItCreditFC, l.ItTotalFC, l.ItDC, l.Qty, l.Price, l.ItDebitPrcnt, l.ItCreditPrcnt, l.ItGroupIndex, l.SupplierID, l.SuppCode, l.SuppName, l.CustomerID, l.CustCode, l.CustName, l.DeptID, l.DeptCode, l.DeptName, l.EmpID, l.EmpCode, l.EmpName, l.FTCode, l.WHCode, l.WHName, l.PartID, l.PartCode, l.PartDesc, l.POCode, l.POName, l.OGCode, l.OGName, l.SOCode, l.SOName, l.DefRef1, l.DefRef1Code, l.DefRef1Name, l.DefRef2, l.DefRef2Code, l.DefRef2Name, l.DefRef3, l.DefRef3Code, l.DefRef3Name, l.DefRef4, l.DefRef4Code, l.DefRef4Name, l.DefRef5, l.DefRef5Code, l.DefRef5Name, l.DefRef6, l.DefRef6Code, l.DefRef6Name, l.DefRef7, l.DefRef7Code, l.DefRef7Name, l.DefRef8, l.DefRef8Code, l.DefRef8Name, l.Project, l.ProjCode, l.ProjTitle, l.PayMethod, l.PayDate, l.PayNum, l.PayID, l.DueDate, l.PostDate, l.TaxDate, l.ItStatus, l.AdjustRate, l.AdjustRatePeriod, l.CarryForward, l.CarryForwardPeriod, l.ComeAndGoID, l.ComeAndGoDesc, l.ComeAndGoTag, l.OffsettingDocIt, l.OffsettingAcctID, l.OffsettingItDesc, l.CostRulesID, l.RefEntry, l.RefObjType, l.Ref1, l.Ref2, l.Ref3,
       a.LevelCode
FROM T0210220 l
LEFT JOIN T0102010 a ON a.AcctID = l.ItAcctID
