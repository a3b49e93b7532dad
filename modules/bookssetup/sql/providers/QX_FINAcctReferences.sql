-- SysTag: QX
-- SqlTag: FINAcctReferences
-- rights: open

-- The accounts that set-up rows and documents name, beyond voucher lines,
-- cashier accounts, template lines and balances (their own providers), for
-- the in-use tests of an account's subtree: one row per reference with its
-- kind and the level code of the account. RefKind: 1 the posting-account
-- settings (T0100040), 2 a document type's account (T0000051), 3 a
-- check-item opening (T0211018), 4 a payable document (payment and refund
-- headers' DocAcctID, their lines' ItAcctID), 5 a customer's or supplier's
-- default account.
SELECT RefKind, AcctID, LevelCode
FROM (SELECT x.RefKind, x.AcctID, a.LevelCode
      FROM (SELECT 1 AS RefKind, r.SalAdvance AS AcctID FROM T0100040 r WHERE r.SalAdvance IS NOT NULL
      UNION ALL SELECT 1, r.SalCashDiscount FROM T0100040 r WHERE r.SalCashDiscount IS NOT NULL
      UNION ALL SELECT 1, r.PurAdvance FROM T0100040 r WHERE r.PurAdvance IS NOT NULL
      UNION ALL SELECT 1, r.PurCashDiscount FROM T0100040 r WHERE r.PurCashDiscount IS NOT NULL
      UNION ALL SELECT 1, r.RoundingAccount FROM T0100040 r WHERE r.RoundingAccount IS NOT NULL
      UNION ALL SELECT 1, r.REDiffGain FROM T0100040 r WHERE r.REDiffGain IS NOT NULL
      UNION ALL SELECT 1, r.REDiffLoss FROM T0100040 r WHERE r.REDiffLoss IS NOT NULL
      UNION ALL SELECT 1, r.ReconciliationDifference FROM T0100040 r WHERE r.ReconciliationDifference IS NOT NULL
      UNION ALL SELECT 1, r.MBaseCost FROM T0100040 r WHERE r.MBaseCost IS NOT NULL
      UNION ALL SELECT 1, r.MBaseOCost FROM T0100040 r WHERE r.MBaseOCost IS NOT NULL
      UNION ALL SELECT 1, r.PurPostingDifference FROM T0100040 r WHERE r.PurPostingDifference IS NOT NULL
      UNION ALL SELECT 1, r.SalPostingDifference FROM T0100040 r WHERE r.SalPostingDifference IS NOT NULL
      UNION ALL SELECT 2, r.DocTypeAcctID FROM T0000051 r WHERE r.DocTypeAcctID IS NOT NULL
      UNION ALL SELECT 3, r.AcctID FROM T0211018 r WHERE r.AcctID IS NOT NULL
      UNION ALL SELECT 4, r.DocAcctID FROM T0220200 r WHERE r.DocAcctID IS NOT NULL
      UNION ALL SELECT 4, r.ItAcctID FROM T0220220 r WHERE r.ItAcctID IS NOT NULL
      UNION ALL SELECT 4, r.DocAcctID FROM T0220300 r WHERE r.DocAcctID IS NOT NULL
      UNION ALL SELECT 4, r.ItAcctID FROM T0220320 r WHERE r.ItAcctID IS NOT NULL
      UNION ALL SELECT 5, r.DealAcctID FROM T0108010 r WHERE r.DealAcctID IS NOT NULL
      UNION ALL SELECT 5, r.DealAcctID FROM T0103010 r WHERE r.DealAcctID IS NOT NULL
      UNION ALL SELECT 5, r.PayAcctID FROM T0103010 r WHERE r.PayAcctID IS NOT NULL) x
      JOIN T0102010 a ON a.AcctID = x.AcctID) TX
