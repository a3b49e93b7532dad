-- SysTag: QX
-- SqlTag: FINVoucherImportToJournal
-- rights: 2141, 2151 | guarded

-- The voucher lines that the bank journal and the cash journal may take
-- (the import from the ledger): one row per voucher line with its voucher (state, period, date,
-- category, number, maker, approval and posting marks, index), its account
-- and currency, and, in the O_ columns, the other line of its pair (the line
-- OffsettingDocIt names): its description, settlement data and check
-- items; OffsItCur/OffsExchRate are that line's currency and rate. The import
-- (ImportJournalLines) leaves out the lines its journal table already links
-- (DocEntry, DocIt), so a second import of a period offers nothing twice;
-- the server's line rule refuses a second link all the same. ProjCode is the project's
-- code (the line's Project where it keeps no code). DocEntry is the line's
-- own (the voucher's by the join): the import's link test then probes the
-- journal's (DocEntry, DocIt) index by both columns of one row.
SELECT DocStatus, PeriodYear, PeriodNo, PeriodID, DocDate, NumCa, DocNum, Maker, ApproveTag, DueTag, DocIndex, DocEntry,
       AccesCount, Handler, DocIt, ItAcctID, ItAcctCode, ItAcctName, ItCur, ExchRate, OffsettingAcctID,
       OffsettingAcctCode, OffsettingFullName, OffsItCur, OffsExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC,
       ItTotalFC, ItExplanation, ItExExplanation, ItDesc, O_ItDesc, PayDate, PayNum, PayMethod, PayID, O_PayDate,
       O_PayNum, O_PayMethod, O_PayID, SupplierID, SuppCode, SuppName, CustomerID, CustCode, CustName, DeptID, DeptCode, DeptName, EmpID, EmpCode, EmpName, FTCode, WHCode, WHName, PartID, PartCode, PartDesc, ProjCode, ProjTitle, OGCode, OGName, SOCode, SOName, POCode, POName, DefRef1, DefRef1Code, DefRef1Name, DefRef2, DefRef2Code, DefRef2Name, DefRef3, DefRef3Code, DefRef3Name, DefRef4, DefRef4Code, DefRef4Name, DefRef5, DefRef5Code, DefRef5Name, DefRef6, DefRef6Code, DefRef6Name, DefRef7, DefRef7Code, DefRef7Name, DefRef8, DefRef8Code, DefRef8Name, O_SupplierID, O_SuppCode, O_SuppName, O_CustomerID, O_CustCode, O_CustName, O_DeptID, O_DeptCode, O_DeptName, O_EmpID, O_EmpCode, O_EmpName, O_FTCode, O_WHCode, O_WHName, O_PartID, O_PartCode, O_PartDesc, O_ProjCode, O_ProjTitle, O_OGCode, O_OGName, O_SOCode, O_SOName, O_POCode, O_POName, O_DefRef1, O_DefRef1Code, O_DefRef1Name, O_DefRef2, O_DefRef2Code, O_DefRef2Name, O_DefRef3, O_DefRef3Code, O_DefRef3Name, O_DefRef4, O_DefRef4Code, O_DefRef4Name, O_DefRef5, O_DefRef5Code, O_DefRef5Name, O_DefRef6, O_DefRef6Code, O_DefRef6Name, O_DefRef7, O_DefRef7Code, O_DefRef7Name, O_DefRef8, O_DefRef8Code, O_DefRef8Name
FROM (SELECT H.DocStatus, P.[Year] AS PeriodYear, P.[No] AS PeriodNo, H.PeriodID, H.DocDate, H.NumCa, H.DocNum,
             H.Maker, H.ApproveTag, H.DueTag, H.DocIndex, I.DocEntry, H.AccesCount, H.Handler, I.DocIt,
             I.ItAcctID, A.AcctCode AS ItAcctCode, A.AcctName AS ItAcctName, I.ItCur, I.ExchRate,
             I.OffsettingAcctID, OA.AcctCode AS OffsettingAcctCode, OA.FullName AS OffsettingFullName,
             O.ItCur AS OffsItCur, O.ExchRate AS OffsExchRate, I.ItDebit, I.ItCredit, I.ItDebitFC, I.ItCreditFC,
             I.ItTotalFC, I.ItExplanation, I.ItExExplanation, I.ItDesc, O.ItDesc AS O_ItDesc, I.PayDate, I.PayNum,
             I.PayMethod, I.PayID, O.PayDate AS O_PayDate, O.PayNum AS O_PayNum, O.PayMethod AS O_PayMethod,
             O.PayID AS O_PayID, I.SupplierID, I.SuppCode, I.SuppName, I.CustomerID, I.CustCode, I.CustName, I.DeptID, I.DeptCode, I.DeptName, I.EmpID, I.EmpCode, I.EmpName, I.FTCode, I.WHCode, I.WHName, I.PartID, I.PartCode, I.PartDesc, ISNULL(I.ProjCode, I.Project) AS ProjCode, I.ProjTitle, I.OGCode, I.OGName, I.SOCode, I.SOName, I.POCode, I.POName, I.DefRef1, I.DefRef1Code, I.DefRef1Name, I.DefRef2, I.DefRef2Code, I.DefRef2Name, I.DefRef3, I.DefRef3Code, I.DefRef3Name, I.DefRef4, I.DefRef4Code, I.DefRef4Name, I.DefRef5, I.DefRef5Code, I.DefRef5Name, I.DefRef6, I.DefRef6Code, I.DefRef6Name, I.DefRef7, I.DefRef7Code, I.DefRef7Name, I.DefRef8, I.DefRef8Code, I.DefRef8Name, O.SupplierID AS O_SupplierID, O.SuppCode AS O_SuppCode, O.SuppName AS O_SuppName, O.CustomerID AS O_CustomerID, O.CustCode AS O_CustCode, O.CustName AS O_CustName, O.DeptID AS O_DeptID, O.DeptCode AS O_DeptCode, O.DeptName AS O_DeptName, O.EmpID AS O_EmpID, O.EmpCode AS O_EmpCode, O.EmpName AS O_EmpName, O.FTCode AS O_FTCode, O.WHCode AS O_WHCode, O.WHName AS O_WHName, O.PartID AS O_PartID, O.PartCode AS O_PartCode, O.PartDesc AS O_PartDesc, ISNULL(O.ProjCode, O.Project) AS O_ProjCode, O.ProjTitle AS O_ProjTitle, O.OGCode AS O_OGCode, O.OGName AS O_OGName, O.SOCode AS O_SOCode, O.SOName AS O_SOName, O.POCode AS O_POCode, O.POName AS O_POName, O.DefRef1 AS O_DefRef1, O.DefRef1Code AS O_DefRef1Code, O.DefRef1Name AS O_DefRef1Name, O.DefRef2 AS O_DefRef2, O.DefRef2Code AS O_DefRef2Code, O.DefRef2Name AS O_DefRef2Name, O.DefRef3 AS O_DefRef3, O.DefRef3Code AS O_DefRef3Code, O.DefRef3Name AS O_DefRef3Name, O.DefRef4 AS O_DefRef4, O.DefRef4Code AS O_DefRef4Code, O.DefRef4Name AS O_DefRef4Name, O.DefRef5 AS O_DefRef5, O.DefRef5Code AS O_DefRef5Code, O.DefRef5Name AS O_DefRef5Name, O.DefRef6 AS O_DefRef6, O.DefRef6Code AS O_DefRef6Code, O.DefRef6Name AS O_DefRef6Name, O.DefRef7 AS O_DefRef7, O.DefRef7Code AS O_DefRef7Code, O.DefRef7Name AS O_DefRef7Name, O.DefRef8 AS O_DefRef8, O.DefRef8Code AS O_DefRef8Code, O.DefRef8Name AS O_DefRef8Name
      FROM T0210120 I
      JOIN T0210100 H ON H.DocEntry = I.DocEntry
      LEFT JOIN T0102000 P ON P.PeriodID = H.PeriodID
      LEFT JOIN T0102010 A ON A.AcctID = I.ItAcctID
      LEFT JOIN T0102010 OA ON OA.AcctID = I.OffsettingAcctID
      LEFT JOIN T0210120 O ON O.DocEntry = I.DocEntry AND O.DocIt = I.OffsettingDocIt) TX
