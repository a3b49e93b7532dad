-- SysTag: QX
-- SqlTag: FINListPayableSupplier
-- rights: open

-- The supplier of each payable settlement record (read only) with the
-- columns the list "应付帐结算清单" searches: its number (RefNum) and the
-- supplier's code and name. The list reads here the suppliers a search
-- matches and names their ids in its read of QX_FINListPayable, so that the
-- running balance there is computed over those suppliers' items alone.
-- RowID = TrnsID. A derived table, so conditions name every column
-- unqualified.
SELECT TrnsID, RowID, SupplierID, SuppCode, SuppName, RefNum
FROM (SELECT P.TrnsID, P.TrnsID AS RowID, P.SupplierID, S.SuppCode, S.SuppName, P.RefNum
      FROM T0228200 P
      LEFT JOIN T0103010 S ON S.SupplierID = P.SupplierID) Q
