-- SysTag: QX
-- SqlTag: FINGLItemBalanceInit
-- rights: 2003 | guarded
-- reads: T0211018
-- writes: T0211007, T0211008, T0211018

-- The check-item openings of the GL start period (T0211018), one row per
-- account, currency and check-item combination, as the by-item entry
-- edits them; the openings stand in the row's own direction (InitDC).
-- Written by the entry's save routine, never by a delta.
SELECT InitID, RowID, PeriodID, AcctID, DataType, CurrCode, Project, SupplierID, CustomerID, DeptID, EmpID, PartID,
       POCode, OGCode, SOCode, FTCode, WHCode, DefRef1, DefRef2, DefRef3, DefRef4, DefRef5, DefRef6, DefRef7, DefRef8,
       InitDC, DC, UMName, InitBalanceQty, InitBalance, InitBalanceFC, InitBalancePrice,
       DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC,
       YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC,
       BalanceQty, Balance, BalanceFC, BalancePrice, CheckValue, CheckValueFC
FROM T0211018
