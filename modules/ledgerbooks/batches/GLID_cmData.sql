-- The voucher lines of the range into #TGLItemDetailed (made empty just
-- before): not cancelled, posted (DueTag 1) or, with unposted vouchers
-- included, any; the frame's voucher condition. The explanation is the
-- line's own text, else its extended one; a quantity counts on the side
-- whose base amount is not 0. Keys, names and balances stay empty.
INSERT INTO #TGLItemDetailed (IndexNo, DataType, DocYear, DocMonth, DocDay, PeriodID, DocEntry, DocIt, DocIndex, DocDate,
    TaxDate, DocNum, NumCa, DocSNum, Explanation, CurrCode, ExchRate, Price, UMCode, PayDate, PayMethod, PayNum,
    DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, DC, BaseRef, Maker, Ratifier, Checker, PurseBearer, Handler,
    BaseType, BaseEntry, OffsettingAcctID, AcctID, Project, SupplierID, CustomerID, DeptID, EmpID, PartID, POCode,
    OGCode, SOCode, FTCode, WHCode, DefRef1, DefRef2, DefRef3, DefRef4, DefRef5, DefRef6, DefRef7, DefRef8, ItDesc,
    OffsettingItDesc)
SELECT '0.', 0, YEAR(T0210100.DocDate), MONTH(T0210100.DocDate), DAY(T0210100.DocDate), T0210100.PeriodID,
    T0210120.DocEntry, T0210120.DocIt, T0210100.DocIndex, T0210100.DocDate, T0210100.TaxDate, T0210100.DocNum,
    T0210100.NumCa, T0210100.DocSNum,
    CASE WHEN ISNULL(T0210120.ItExplanation, '') = '' THEN T0210120.ItExExplanation ELSE T0210120.ItExplanation END,
    T0210120.ItCur, T0210120.ExchRate, T0210120.Price, T0210120.UMCode, T0210120.PayDate, T0210120.PayMethod,
    T0210120.PayNum,
    CASE WHEN ISNULL(T0210120.ItDebit, 0) <> 0 THEN T0210120.Qty END, T0210120.ItDebit, T0210120.ItDebitFC,
    CASE WHEN ISNULL(T0210120.ItCredit, 0) <> 0 THEN T0210120.Qty END, T0210120.ItCredit, T0210120.ItCreditFC, 'E',
    T0210100.BaseRef, T0210100.Maker, T0210100.Ratifier, T0210100.Checker, T0210100.PurseBearer, T0210100.Handler,
    T0210100.BaseType, T0210100.BaseEntry, T0210120.OffsettingAcctID, T0210120.ItAcctID, T0210120.Project,
    T0210120.SupplierID, T0210120.CustomerID, T0210120.DeptID, T0210120.EmpID, T0210120.PartID, T0210120.POCode,
    T0210120.OGCode, T0210120.SOCode, T0210120.FTCode, T0210120.WHCode, T0210120.DefRef1, T0210120.DefRef2,
    T0210120.DefRef3, T0210120.DefRef4, T0210120.DefRef5, T0210120.DefRef6, T0210120.DefRef7, T0210120.DefRef8,
    T0210120.ItDesc, T0210120.OffsettingItDesc
FROM T0210120 INNER JOIN T0210100 ON T0210100.DocEntry = T0210120.DocEntry
WHERE T0210100.PeriodID >= @BeginPeriodID AND T0210100.PeriodID <= @EndPeriodID
    AND ISNULL(T0210100.DocStatus, '') <> 'CA' AND (T0210100.DueTag = 1 OR @DueTag = 1) AND (@DocWhere)
