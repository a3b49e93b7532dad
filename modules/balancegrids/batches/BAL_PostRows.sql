-- The balance tables' step on the posting rows of #TGLBalancePost (a part
-- of the balance batch): the opening and closing of every posting row put
-- on the debit side when positive and on the credit side, as a positive
-- value, when negative (empty otherwise), so that the roll-up sums them
-- gross; the count columns of a table built on the engine; that table's
-- own step.
ALTER TABLE #TGLBalancePost ADD InitDebit numeric(19,6) NULL
ALTER TABLE #TGLBalancePost ADD InitDebitFC numeric(19,6) NULL
ALTER TABLE #TGLBalancePost ADD InitCredit numeric(19,6) NULL
ALTER TABLE #TGLBalancePost ADD InitCreditFC numeric(19,6) NULL
ALTER TABLE #TGLBalancePost ADD BalanceDebit numeric(19,6) NULL
ALTER TABLE #TGLBalancePost ADD BalanceDebitFC numeric(19,6) NULL
ALTER TABLE #TGLBalancePost ADD BalanceCredit numeric(19,6) NULL
ALTER TABLE #TGLBalancePost ADD BalanceCreditFC numeric(19,6) NULL
@AddCountColumns
UPDATE #TGLBalancePost SET
    InitDebit = CASE WHEN InitBalance > 0 THEN InitBalance END,
    InitDebitFC = CASE WHEN InitBalanceFC > 0 THEN InitBalanceFC END,
    InitCredit = CASE WHEN InitBalance < 0 THEN 0 - InitBalance END,
    InitCreditFC = CASE WHEN InitBalanceFC < 0 THEN 0 - InitBalanceFC END,
    BalanceDebit = CASE WHEN Balance > 0 THEN Balance END,
    BalanceDebitFC = CASE WHEN BalanceFC > 0 THEN BalanceFC END,
    BalanceCredit = CASE WHEN Balance < 0 THEN 0 - Balance END,
    BalanceCreditFC = CASE WHEN BalanceFC < 0 THEN 0 - BalanceFC END
@AfterPostRows
