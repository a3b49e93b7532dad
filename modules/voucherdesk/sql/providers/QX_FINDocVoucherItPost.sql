-- SysTag: QX
-- SqlTag: FINDocVoucherItPost
-- rights: 2101, 2202, 2203, 2204, 2205, 2206, 2207, 2208, 2209, 2302, 2303, 2304, 2305, 2309, 3302, 3303, 3304, 3307, 3503, 3504, 3505, 3506, 3511, 3516, 3517, 3521, 3526, 8102, 8103, 8104, 8106, 8107, 8109 | open
-- update: TableName=T0210120 | UpdateMode=0 | UpdateFieldList=DocEntry,DocIt,ItNum,ItExplanation,ItExExplanation,ItAcctID,ItAcctCode,ItAcctName,ItDesc,AcctDC,AcctACurrAcct,AcctQtyEnter,AcctIsCash,AcctIsBank,AcctJournal,AcctIsCashFlow,AcctCurrCode,ACItemFormat,UMCode,UMName,ItCur,ExchRate,DeciDigit,FormatStr,ItDebit,ItCredit,ItDebitFC,ItCreditFC,ItTotalFC,ItDC,Qty,Price,ItDebitPrcnt,ItCreditPrcnt,ItGroupIndex,SupplierID,SuppCode,SuppName,CustomerID,CustCode,CustName,DeptID,DeptCode,DeptName,EmpID,EmpCode,EmpName,FTCode,WHCode,WHName,PartID,PartCode,PartDesc,POCode,POName,OGCode,OGName,SOCode,SOName,DefRef1,DefRef1Code,DefRef1Name,DefRef2,DefRef2Code,DefRef2Name,DefRef3,DefRef3Code,DefRef3Name,DefRef4,DefRef4Code,DefRef4Name,DefRef5,DefRef5Code,DefRef5Name,DefRef6,DefRef6Code,DefRef6Name,DefRef7,DefRef7Code,DefRef7Name,DefRef8,DefRef8Code,DefRef8Name,Project,ProjCode,ProjTitle,PayMethod,PayDate,PayNum,PayID,DueDate,PostDate,TaxDate,ItStatus,AdjustRate,AdjustRatePeriod,CarryForward,CarryForwardPeriod,ComeAndGoID,ComeAndGoDesc,ComeAndGoTag,OffsettingDocIt,OffsettingAcctID,OffsettingItDesc,CostRulesID,RefEntry,RefObjType,Ref1,Ref2,Ref3,TaxID,BaseAmount | KeyFieldList=DocEntry,DocIt

SELECT DocEntry, DocIt, ItNum, ItExplanation, ItExExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc,
       AcctDC, AcctACurrAcct, AcctQtyEnter, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, AcctCurrCode,
       ACItemFormat, UMCode, UMName, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC,
       ItCreditFC, ItTotalFC, ItDC, Qty, Price, ItDebitPrcnt, ItCreditPrcnt, ItGroupIndex, SupplierID,
       SuppCode, SuppName, CustomerID, CustCode, CustName, DeptID, DeptCode, DeptName, EmpID, EmpCode, EmpName,
       FTCode, WHCode, WHName, PartID, PartCode, PartDesc, POCode, POName, OGCode, OGName, SOCode, SOName,
       DefRef1, DefRef1Code, DefRef1Name, DefRef2, DefRef2Code, DefRef2Name, DefRef3, DefRef3Code, DefRef3Name,
       DefRef4, DefRef4Code, DefRef4Name, DefRef5, DefRef5Code, DefRef5Name, DefRef6, DefRef6Code, DefRef6Name,
       DefRef7, DefRef7Code, DefRef7Name, DefRef8, DefRef8Code, DefRef8Name, Project, ProjCode, ProjTitle,
       PayMethod, PayDate, PayNum, PayID, DueDate, PostDate, TaxDate, ItStatus, AdjustRate, AdjustRatePeriod,
       CarryForward, CarryForwardPeriod, ComeAndGoID, ComeAndGoDesc, ComeAndGoTag, OffsettingDocIt,
       OffsettingAcctID, OffsettingItDesc, CostRulesID, RefEntry, RefObjType, Ref1, Ref2, Ref3, TaxID,
       BaseAmount,
       PeriodID, DocStatus, DueTag, LevelCode
FROM (SELECT TA.DocEntry, TA.DocIt, TA.ItNum, TA.ItExplanation, TA.ItExExplanation, TA.ItAcctID, TA.ItAcctCode,
             TA.ItAcctName, TA.ItDesc, TA.AcctDC, TA.AcctACurrAcct, TA.AcctQtyEnter, TA.AcctIsCash,
             TA.AcctIsBank, TA.AcctJournal, TA.AcctIsCashFlow, TA.AcctCurrCode, TA.ACItemFormat, TA.UMCode,
             TA.UMName, TA.ItCur, TA.ExchRate, TA.DeciDigit, TA.FormatStr, TA.ItDebit, TA.ItCredit,
             TA.ItDebitFC, TA.ItCreditFC, TA.ItTotalFC, TA.ItDC, TA.Qty, TA.Price, TA.ItDebitPrcnt,
             TA.ItCreditPrcnt, TA.ItGroupIndex, TA.SupplierID, TA.SuppCode, TA.SuppName, TA.CustomerID,
             TA.CustCode, TA.CustName, TA.DeptID, TA.DeptCode, TA.DeptName, TA.EmpID, TA.EmpCode, TA.EmpName,
             TA.FTCode, TA.WHCode, TA.WHName, TA.PartID, TA.PartCode, TA.PartDesc, TA.POCode, TA.POName,
             TA.OGCode, TA.OGName, TA.SOCode, TA.SOName, TA.DefRef1, TA.DefRef1Code, TA.DefRef1Name,
             TA.DefRef2, TA.DefRef2Code, TA.DefRef2Name, TA.DefRef3, TA.DefRef3Code, TA.DefRef3Name,
             TA.DefRef4, TA.DefRef4Code, TA.DefRef4Name, TA.DefRef5, TA.DefRef5Code, TA.DefRef5Name,
             TA.DefRef6, TA.DefRef6Code, TA.DefRef6Name, TA.DefRef7, TA.DefRef7Code, TA.DefRef7Name,
             TA.DefRef8, TA.DefRef8Code, TA.DefRef8Name, TA.Project, TA.ProjCode, TA.ProjTitle, TA.PayMethod,
             TA.PayDate, TA.PayNum, TA.PayID, TA.DueDate, TA.PostDate, TA.TaxDate, TA.ItStatus, TA.AdjustRate,
             TA.AdjustRatePeriod, TA.CarryForward, TA.CarryForwardPeriod, TA.ComeAndGoID, TA.ComeAndGoDesc,
             TA.ComeAndGoTag, TA.OffsettingDocIt, TA.OffsettingAcctID, TA.OffsettingItDesc, TA.CostRulesID,
             TA.RefEntry, TA.RefObjType, TA.Ref1, TA.Ref2, TA.Ref3, TA.TaxID, TA.BaseAmount,
             H.PeriodID, H.DocStatus, H.DueTag, A.LevelCode
      FROM T0210120 TA
      JOIN T0210100 H ON H.DocEntry = TA.DocEntry
      LEFT JOIN T0102010 A ON A.AcctID = TA.ItAcctID) TX
-- GL voucher lines as the posting engine writes them (every column of
-- T0210120), with the header's PeriodID, DocStatus and DueTag and the level
-- code of the line's account (LevelCode) for the in-use tests of accounts
-- and check items. Those four are read only: a save writes the listed
-- columns of T0210120. Writers as for QX_FINDocVoucherPost.
