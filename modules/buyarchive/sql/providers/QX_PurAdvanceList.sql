-- SysTag: QX
-- SqlTag: PurAdvanceList
-- rights: 3334 | guarded
SELECT DataType, RowID, ObjType, DocEntry, DocNum, DocDate, DocStatus, Remark, SupplierID, SuppCode, DocSuppName, POCode,
       POName, BuyerCode, Buyer, DocCur, FormatStr, LinkMan, LinkPhone, DocTotal, DocBalance, DocPayment, TaxSum, NetTotal,
       FeeSum, DiscSum, Rounding, DocTotalFC, DocBalanceFC, DocPaymentFC, TaxSumFC, NetTotalFC, FeeSumFC, DiscSumFC,
       RoundingFC
FROM (SELECT CAST(0 AS int) AS DataType, CAST(R.RowID AS nvarchar(40)) AS RowID, CAST(R.ObjType AS int) AS ObjType,
             R.DocEntry, R.DocNum, R.DocDate, R.DocStatus, CAST(R.Remark AS nvarchar(500)) AS Remark, H.SupplierID,
             CAST(H.SuppCode AS nvarchar(30)) AS SuppCode, CAST(H.DocSuppName AS nvarchar(100)) AS DocSuppName,
             CAST(H.POCode AS nvarchar(20)) AS POCode, CAST(O.POName AS nvarchar(50)) AS POName,
             CAST(E.EmpCode AS nvarchar(20)) AS BuyerCode, CAST(E.EmpName AS nvarchar(50)) AS Buyer, H.DocCur,
             CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr,
             CAST(R.LinkMan AS nvarchar(50)) AS LinkMan, CAST(R.LinkPhone AS nvarchar(40)) AS LinkPhone,
             CAST(CASE WHEN R.ObjType = 3301 THEN H.DocTotal END AS numeric(19,6)) AS DocTotal,
             CAST(CASE WHEN R.ObjType = 3301 THEN A.Paid ELSE R.Taken END AS numeric(19,6)) AS DocBalance,
             CAST(CASE WHEN R.ObjType = 3301 THEN A.Paid END AS numeric(19,6)) AS DocPayment,
             CAST(CASE WHEN R.ObjType = 3301 THEN H.TaxSum END AS numeric(19,6)) AS TaxSum,
             CAST(CASE WHEN R.ObjType = 3301 THEN H.NetTotal END AS numeric(19,6)) AS NetTotal,
             CAST(CASE WHEN R.ObjType = 3301 THEN H.FeeSum END AS numeric(19,6)) AS FeeSum,
             CAST(CASE WHEN R.ObjType = 3301 THEN H.DiscSum END AS numeric(19,6)) AS DiscSum,
             CAST(CASE WHEN R.ObjType = 3301 THEN H.Rounding END AS numeric(19,6)) AS Rounding,
             CAST(CASE WHEN R.ObjType = 3301 THEN H.DocTotalFC END AS numeric(19,6)) AS DocTotalFC,
             CAST(CASE WHEN R.ObjType = 3301 THEN A.PaidFC ELSE R.TakenFC END AS numeric(19,6)) AS DocBalanceFC,
             CAST(CASE WHEN R.ObjType = 3301 THEN A.PaidFC END AS numeric(19,6)) AS DocPaymentFC,
             CAST(CASE WHEN R.ObjType = 3301 THEN H.TaxSumFC END AS numeric(19,6)) AS TaxSumFC,
             CAST(CASE WHEN R.ObjType = 3301 THEN H.NetTotalFC END AS numeric(19,6)) AS NetTotalFC,
             CAST(CASE WHEN R.ObjType = 3301 THEN H.FeeSumFC END AS numeric(19,6)) AS FeeSumFC,
             CAST(CASE WHEN R.ObjType = 3301 THEN H.DiscSumFC END AS numeric(19,6)) AS DiscSumFC,
             CAST(CASE WHEN R.ObjType = 3301 THEN H.RoundingFC END AS numeric(19,6)) AS RoundingFC
      FROM (SELECT '3301-' + CAST(P.DocEntry AS nvarchar(12)) AS RowID, 3301 AS ObjType, P.DocEntry AS OrderEntry,
                   P.DocEntry, P.DocNum, P.DocDate, P.DocStatus, P.Remark, P.LinkMan, P.LinkPhone,
                   CAST(NULL AS numeric(19,6)) AS Taken, CAST(NULL AS numeric(19,6)) AS TakenFC
            FROM T0330100 P
            UNION ALL
            SELECT '2209-' + CAST(W.DocEntry AS nvarchar(12)) + '-' + CAST(S.OrderEntry AS nvarchar(12)), 2209,
                   S.OrderEntry, W.DocEntry, W.DocNum, W.DocDate, W.DocStatus, W.Remark, W.LinkMan, W.LinkPhone, S.Taken,
                   S.TakenFC
            FROM (SELECT WL.DocEntry AS WriteOff, PL.BaseEntry AS OrderEntry, SUM(COALESCE(WL.ItDocTotal, 0)) AS Taken,
                         SUM(COALESCE(WL.ItDocTotalFC, 0)) AS TakenFC
                  FROM T0220920 WL
                  INNER JOIN T0220900 WH ON WH.DocEntry = WL.DocEntry
                  INNER JOIN T0220220 PL ON PL.DocEntry = WL.BaseEntry AND PL.DocIt = WL.BaseIt
                  INNER JOIN T0220200 PH ON PH.DocEntry = PL.DocEntry
                  WHERE WL.BaseType = 2202 AND WH.SettleTag = 1 AND PL.BaseType = 3301 AND PH.SettleTag = 1
                  GROUP BY WL.DocEntry, PL.BaseEntry) S
            INNER JOIN T0220900 W ON W.DocEntry = S.WriteOff) R
      INNER JOIN (SELECT PL.BaseEntry AS OrderEntry, SUM(COALESCE(PL.ItDocTotal, 0)) AS Paid,
                         SUM(COALESCE(PL.ItDocTotalFC, 0)) AS PaidFC, SUM(COALESCE(I.DocBalanceFC, 0)) AS OpenFC
                  FROM T0220220 PL
                  INNER JOIN T0220200 PH ON PH.DocEntry = PL.DocEntry
                  LEFT JOIN T0228200 I ON I.BaseType = 2202 AND I.BaseEntry = PL.DocEntry AND I.BaseIt = PL.DocIt
                  WHERE PL.BaseType = 3301 AND PH.SettleTag = 1
                  GROUP BY PL.BaseEntry) A ON A.OrderEntry = R.OrderEntry AND A.OpenFC <> 0
      INNER JOIN T0330100 H ON H.DocEntry = R.OrderEntry
      LEFT JOIN T0103020 O ON O.POCode = H.POCode
      LEFT JOIN T0100025 E ON E.EmpID = H.BuyerID
      LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur) Q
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
