-- The trial balance's step on the posting rows of #TGLBalancePost (a part
-- of its balance batch): the opening of every posting row put on the
-- debit side when positive and on the credit side, as a positive value,
-- when negative (empty otherwise), so that the roll-up sums them gross.
ALTER TABLE #TGLBalancePost ADD InitDebit numeric(19,6) NULL
ALTER TABLE #TGLBalancePost ADD InitDebitFC numeric(19,6) NULL
ALTER TABLE #TGLBalancePost ADD InitCredit numeric(19,6) NULL
ALTER TABLE #TGLBalancePost ADD InitCreditFC numeric(19,6) NULL
UPDATE #TGLBalancePost SET
    InitDebit = CASE WHEN InitBalance > 0 THEN InitBalance END,
    InitDebitFC = CASE WHEN InitBalanceFC > 0 THEN InitBalanceFC END,
    InitCredit = CASE WHEN InitBalance < 0 THEN 0 - InitBalance END,
    InitCreditFC = CASE WHEN InitBalanceFC < 0 THEN 0 - InitBalanceFC END
