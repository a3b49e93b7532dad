-- SysTag: QX
-- SqlTag: PurAdvanceList
-- rights: 3334 | guarded
SELECT DataType, RowID, ObjType, DocEntry, DocNum, DocDate, DocStatus, Remark, SupplierID, SuppCode, DocSuppName, POCode,
       POName, BuyerCode, Buyer, DocCur, FormatStr, LinkMan, LinkPhone, DocTotal, DocBalance, DocPayment, TaxSum, NetTotal,
       FeeSum, DiscSum, Rounding, DocTotalFC, DocBalanceFC, DocPaymentFC, TaxSumFC, NetTotalFC, FeeSumFC, DiscSumFC,
       RoundingFC
FROM (SELECT CAST(0 AS int) AS DataType, CAST('3301-' + CAST(H.DocEntry AS nvarchar(12)) AS nvarchar(40)) AS RowID,
             CAST(3301 AS int) AS ObjType, H.DocEntry, H.DocNum, H.DocDate, H.DocStatus, CAST(H.Remark AS nvarchar(500)) AS Remark,
             H.SupplierID, CAST(H.SuppCode AS nvarchar(30)) AS SuppCode, CAST(H.DocSuppName AS nvarchar(100)) AS DocSuppName,
             CAST(H.POCode AS nvarchar(20)) AS POCode, CAST(O.POName AS nvarchar(50)) AS POName,
             CAST(E.EmpCode AS nvarchar(20)) AS BuyerCode, CAST(E.EmpName AS nvarchar(50)) AS Buyer, H.DocCur,
             CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr, CAST(H.LinkMan AS nvarchar(50)) AS LinkMan,
             CAST(H.LinkPhone AS nvarchar(40)) AS LinkPhone,
             CAST(H.DocTotal AS numeric(19,6)) AS DocTotal, CAST(A.Paid AS numeric(19,6)) AS DocBalance,
             CAST(A.Paid AS numeric(19,6)) AS DocPayment, CAST(H.TaxSum AS numeric(19,6)) AS TaxSum,
             CAST(H.NetTotal AS numeric(19,6)) AS NetTotal, CAST(H.FeeSum AS numeric(19,6)) AS FeeSum,
             CAST(H.DiscSum AS numeric(19,6)) AS DiscSum, CAST(H.Rounding AS numeric(19,6)) AS Rounding,
             CAST(H.DocTotalFC AS numeric(19,6)) AS DocTotalFC, CAST(A.PaidFC AS numeric(19,6)) AS DocBalanceFC,
             CAST(A.PaidFC AS numeric(19,6)) AS DocPaymentFC, CAST(H.TaxSumFC AS numeric(19,6)) AS TaxSumFC,
             CAST(H.NetTotalFC AS numeric(19,6)) AS NetTotalFC, CAST(H.FeeSumFC AS numeric(19,6)) AS FeeSumFC,
             CAST(H.DiscSumFC AS numeric(19,6)) AS DiscSumFC, CAST(H.RoundingFC AS numeric(19,6)) AS RoundingFC
      FROM T0330100 H
      INNER JOIN (SELECT PL.BaseEntry AS OrderEntry, SUM(COALESCE(PL.ItDocTotal, 0)) AS Paid,
                         SUM(COALESCE(PL.ItDocTotalFC, 0)) AS PaidFC, SUM(COALESCE(I.DocBalanceFC, 0)) AS OpenFC
                  FROM T0220220 PL
                  INNER JOIN T0220200 P ON P.DocEntry = PL.DocEntry
                  LEFT JOIN T0228200 I ON I.BaseType = 2202 AND I.BaseEntry = PL.DocEntry AND I.BaseIt = PL.DocIt
                  WHERE PL.BaseType = 3301 AND P.SettleTag = 1
                  GROUP BY PL.BaseEntry) A ON A.OrderEntry = H.DocEntry
      LEFT JOIN T0103020 O ON O.POCode = H.POCode
      LEFT JOIN T0100025 E ON E.EmpID = H.BuyerID
      LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
      WHERE A.OpenFC <> 0
      UNION ALL
      SELECT CAST(0 AS int) AS DataType,
             CAST('2209-' + CAST(W.DocEntry AS nvarchar(12)) + '-' + CAST(H.DocEntry AS nvarchar(12)) AS nvarchar(40)) AS RowID,
             CAST(2209 AS int) AS ObjType, W.DocEntry, W.DocNum, W.DocDate, W.DocStatus, CAST(W.Remark AS nvarchar(500)) AS Remark,
             H.SupplierID, CAST(H.SuppCode AS nvarchar(30)) AS SuppCode, CAST(H.DocSuppName AS nvarchar(100)) AS DocSuppName,
             CAST(H.POCode AS nvarchar(20)) AS POCode, CAST(O.POName AS nvarchar(50)) AS POName,
             CAST(E.EmpCode AS nvarchar(20)) AS BuyerCode, CAST(E.EmpName AS nvarchar(50)) AS Buyer, H.DocCur,
             CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr, CAST(W.LinkMan AS nvarchar(50)) AS LinkMan,
             CAST(W.LinkPhone AS nvarchar(40)) AS LinkPhone,
             CAST(NULL AS numeric(19,6)) AS DocTotal, CAST(S.Taken AS numeric(19,6)) AS DocBalance,
             CAST(NULL AS numeric(19,6)) AS DocPayment, CAST(NULL AS numeric(19,6)) AS TaxSum,
             CAST(NULL AS numeric(19,6)) AS NetTotal, CAST(NULL AS numeric(19,6)) AS FeeSum,
             CAST(NULL AS numeric(19,6)) AS DiscSum, CAST(NULL AS numeric(19,6)) AS Rounding,
             CAST(NULL AS numeric(19,6)) AS DocTotalFC, CAST(S.TakenFC AS numeric(19,6)) AS DocBalanceFC,
             CAST(NULL AS numeric(19,6)) AS DocPaymentFC, CAST(NULL AS numeric(19,6)) AS TaxSumFC,
             CAST(NULL AS numeric(19,6)) AS NetTotalFC, CAST(NULL AS numeric(19,6)) AS FeeSumFC,
             CAST(NULL AS numeric(19,6)) AS DiscSumFC, CAST(NULL AS numeric(19,6)) AS RoundingFC
      FROM (SELECT WL.DocEntry AS WriteOff, PL.BaseEntry AS OrderEntry, SUM(COALESCE(WL.ItDocTotal, 0)) AS Taken,
                   SUM(COALESCE(WL.ItDocTotalFC, 0)) AS TakenFC
            FROM T0220920 WL
            INNER JOIN T0220900 WH ON WH.DocEntry = WL.DocEntry
            INNER JOIN T0220220 PL ON PL.DocEntry = WL.BaseEntry AND PL.DocIt = WL.BaseIt
            INNER JOIN T0220200 P ON P.DocEntry = PL.DocEntry
            WHERE WL.BaseType = 2202 AND WH.SettleTag = 1 AND PL.BaseType = 3301 AND P.SettleTag = 1
            GROUP BY WL.DocEntry, PL.BaseEntry) S
      INNER JOIN T0220900 W ON W.DocEntry = S.WriteOff
      INNER JOIN T0330100 H ON H.DocEntry = S.OrderEntry
      LEFT JOIN T0103020 O ON O.POCode = H.POCode
      LEFT JOIN T0100025 E ON E.EmpID = H.BuyerID
      LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur
      WHERE EXISTS (SELECT 1 FROM T0220220 PL2
                    INNER JOIN T0220200 P2 ON P2.DocEntry = PL2.DocEntry
                    INNER JOIN T0228200 I2 ON I2.BaseType = 2202 AND I2.BaseEntry = PL2.DocEntry AND I2.BaseIt = PL2.DocIt
                    WHERE PL2.BaseType = 3301 AND PL2.BaseEntry = H.DocEntry AND P2.SettleTag = 1
                      AND COALESCE(I2.DocBalanceFC, 0) <> 0)) Q
-- The purchase documents that carry an open prepayment (未结算预付款清单,
-- read only), one row per document, DataType 0:
--   3301  a purchase order on which applied payments (SettleTag 1) prepaid
--         money: the order's own amounts, DocPayment and DocBalance what
--         the payment lines on the order paid (ItDocTotal; FC:
--         ItDocTotalFC, the order's currency);
--   2209  a payable write-off that settled part of that money (its lines
--         on the payment's open items, BaseType 2202): one row per
--         write-off and order, DocBalance what it took (ItDocTotal,
--         ItDocTotalFC), the other amounts empty.
-- The list adds the order rows and subtracts the others, so a group's
-- DocBalance is its open prepayment. An order is listed, with its
-- write-offs, while the payment items of its prepayment still hold an
-- open balance (T0228200 DocBalanceFC); settled in full, it and its
-- write-offs leave the list together. A write-off row carries its
-- order's supplier, purchase department, buyer, currency and format, so
-- it falls in its order's group and sums in the order's currency. RowID
-- is a stable text key ("3301-<order>", "2209-<write-off>-<order>"). A
-- derived table, so conditions name every column unqualified.
