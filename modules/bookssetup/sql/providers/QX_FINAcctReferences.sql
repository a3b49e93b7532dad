-- SysTag: QX
-- SqlTag: FINAcctReferences
-- rights: open

-- The accounts that voucher lines, set-up rows and documents name, for the
-- in-use tests of an account's subtree: one row per account and kind of
-- use, with the account's level code. RefKind: 0 a voucher line
-- (T0210120), 1 the posting-account settings (T0100040), 2 a document
-- type's account (T0000051), 3 a check-item opening (T0211018), 4 a
-- payable document (payment and refund headers' DocAcctID, their lines'
-- ItAcctID), 5 a customer's or supplier's default account. The uses are
-- asked from the accounts: a condition on LevelCode picks the subtree's
-- accounts in one pass over the chart, and each of them looks for one
-- using row of each kind by the using table's account column.
SELECT RefKind, AcctID, LevelCode
FROM (SELECT k.RefKind, a.AcctID, a.LevelCode
      FROM T0102010 a
      CROSS JOIN (SELECT 0 AS RefKind UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) k
      WHERE 1 = CASE k.RefKind
                    WHEN 0 THEN CASE WHEN EXISTS (SELECT 1 FROM T0210120 r WHERE r.ItAcctID = a.AcctID) THEN 1 ELSE 0 END
                    WHEN 1 THEN CASE WHEN EXISTS (SELECT 1 FROM T0100040 r WHERE a.AcctID IN (r.SalAdvance, r.SalCashDiscount, r.PurAdvance, r.PurCashDiscount, r.RoundingAccount, r.REDiffGain, r.REDiffLoss, r.ReconciliationDifference, r.MBaseCost, r.MBaseOCost, r.PurPostingDifference, r.SalPostingDifference)) THEN 1 ELSE 0 END
                    WHEN 2 THEN CASE WHEN EXISTS (SELECT 1 FROM T0000051 r WHERE r.DocTypeAcctID = a.AcctID) THEN 1 ELSE 0 END
                    WHEN 3 THEN CASE WHEN EXISTS (SELECT 1 FROM T0211018 r WHERE r.AcctID = a.AcctID) THEN 1 ELSE 0 END
                    WHEN 4 THEN CASE WHEN EXISTS (SELECT 1 FROM T0220200 r WHERE r.DocAcctID = a.AcctID) OR EXISTS (SELECT 1 FROM T0220220 r WHERE r.ItAcctID = a.AcctID) OR EXISTS (SELECT 1 FROM T0220300 r WHERE r.DocAcctID = a.AcctID) OR EXISTS (SELECT 1 FROM T0220320 r WHERE r.ItAcctID = a.AcctID) THEN 1 ELSE 0 END
                    WHEN 5 THEN CASE WHEN EXISTS (SELECT 1 FROM T0108010 r WHERE r.DealAcctID = a.AcctID) OR EXISTS (SELECT 1 FROM T0103010 r WHERE r.DealAcctID = a.AcctID OR r.PayAcctID = a.AcctID) THEN 1 ELSE 0 END
                END) TX
