-- SysTag: QX
-- SqlTag: PurWaitPaymentSource
-- rights: 3337 | guarded
SELECT CAST(0 AS int) AS DataType, CAST(CAST(H.ObjType AS bigint) * 10000000000 + H.DocEntry AS nvarchar(38)) AS RowID,
{sql: modules/buyplus/sql/fragments/PurDocHead.sql}
       H.DocCur, H.JrnlID, H.Remark,
{sql: modules/buyplus/sql/fragments/PurDocColumns.sql}
       H.IncludeTax, H.PreInvoice, H.DlvStatus, H.InvoStatus, H.UpdOpening,
       CAST(YEAR(H.DocDate) AS int) AS DocYear, CAST(MONTH(H.DocDate) AS int) AS DocMonth,
       CAST(H.TaxSumFC AS numeric(19,6)) AS TaxSumFC, CAST(H.DiscSumFC AS numeric(19,6)) AS DiscSumFC,
       CAST(H.NetTotalFC AS numeric(19,6)) AS NetTotalFC, CAST(H.FeeSumFC AS numeric(19,6)) AS FeeSumFC,
       CAST(H.DocTotalFC AS numeric(19,6)) AS DocTotalFC, CAST(H.DocPaymentFC AS numeric(19,6)) AS DocPaymentFC,
       CAST(H.DocBalanceFC AS numeric(19,6)) AS DocBalanceFC,
       CAST(H.DocDKFC AS numeric(19,6)) AS DocDKFC, CAST(H.DocDK AS numeric(19,6)) AS DocDK,
       CAST(H.DocDK - H.PurZG AS numeric(19,6)) AS PurZT, CAST(H.PurZG AS numeric(19,6)) AS PurZG,
       CAST(H.PurZG AS numeric(19,6)) AS DocBalance,
       CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr
FROM (
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, JrnlID, SupplierID, SuppCode, DocSuppName, POCode, BuyerID, DocCur, FormatStr, Remark, LinkMan, LinkPhone, IncludeTax, PreInvoice, DlvStatus, CAST(NULL AS nvarchar(1)) AS InvoStatus, UpdOpening,
             TaxSumFC, DiscSumFC, NetTotalFC, FeeSumFC, DocTotalFC, DocPaymentFC, DocBalanceFC,
             COALESCE(DocTotal, 0) AS DocDK, COALESCE(DocTotalFC, 0) AS DocDKFC,
             COALESCE(DocBalance, 0) AS PurZG FROM T0330300
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, JrnlID, SupplierID, SuppCode, DocSuppName, POCode, BuyerID, DocCur, FormatStr, Remark, LinkMan, LinkPhone, IncludeTax, PreInvoice, DlvStatus, CAST(NULL AS nvarchar(1)) AS InvoStatus, UpdOpening,
             0-TaxSumFC, 0-DiscSumFC, 0-NetTotalFC, 0-FeeSumFC, 0-DocTotalFC, 0-DocPaymentFC, 0-DocBalanceFC,
             0-COALESCE(DocTotal, 0) AS DocDK, 0-COALESCE(DocTotalFC, 0) AS DocDKFC,
             0-COALESCE(DocBalance, 0) AS PurZG FROM T0330700
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, JrnlID, SupplierID, SuppCode, DocSuppName, POCode, BuyerID, DocCur, FormatStr, Remark, LinkMan, LinkPhone, CAST(0 AS bit) AS IncludeTax, CAST(0 AS bit) AS PreInvoice, CAST(NULL AS nvarchar(1)) AS DlvStatus,
             CAST(NULL AS nvarchar(1)) AS InvoStatus, CAST(NULL AS nvarchar(1)) AS UpdOpening,
             CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)),
             DocTotalFC, DocPaymentFC, DocBalanceFC,
             COALESCE(DocTotal, 0) AS DocDK, COALESCE(DocTotalFC, 0) AS DocDKFC,
             COALESCE(DocBalance, 0) AS PurZG FROM T0331300
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, JrnlID, SupplierID, SuppCode, DocSuppName, POCode, BuyerID, DocCur, FormatStr, Remark, LinkMan, LinkPhone, IncludeTax, CAST(0 AS bit) AS PreInvoice, CAST(NULL AS nvarchar(1)) AS DlvStatus, CAST(NULL AS nvarchar(1)) AS InvoStatus, UpdOpening,
             TaxSumFC, DiscSumFC, NetTotalFC, FeeSumFC, DocTotalFC, DocPaymentFC, DocBalanceFC,
             COALESCE(DocTotal, 0) AS DocDK, COALESCE(DocTotalFC, 0) AS DocDKFC,
             COALESCE(OpenDlvBalance, 0) AS PurZG FROM T0330200
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, JrnlID, SupplierID, SuppCode, DocSuppName, POCode, BuyerID, DocCur, FormatStr, Remark, LinkMan, LinkPhone, IncludeTax, CAST(0 AS bit) AS PreInvoice, DlvStatus, CAST(NULL AS nvarchar(1)) AS InvoStatus, UpdOpening,
             0-TaxSumFC, 0-DiscSumFC, 0-NetTotalFC, 0-FeeSumFC, 0-DocTotalFC, 0-DocPaymentFC, 0-DocBalanceFC,
             0-COALESCE(DocTotal, 0) AS DocDK, 0-COALESCE(DocTotalFC, 0) AS DocDKFC,
             0-COALESCE(OpenDlvBalance, 0) AS PurZG FROM T0330400
     ) H
{sql: modules/buyplus/sql/fragments/PurDocJoins.sql}
-- The open purchase documents for the payables list (应付款清单, read only):
-- one row per document that still carries an open amount, DataType 0 and
-- the type and entry as a stable text key, the group items' keys and names
-- (supplier, supplier group, purchase department, buyer, province, type),
-- the year and month of the document date (DocYear, DocMonth) and the
-- amounts of the payable ledger, signed so that what is owed to the
-- supplier is positive:
--   DocDK   the document's amount: DocTotal (credit notes 3307 and returns
--           3304 negative); DocDKFC the same in the document's currency;
--   PurZG   the open payable: the DocBalance of bills (3303), credit notes
--           (3307) and opening payables (3313), which the payments, refunds
--           and write-offs settle through the payables' open items
--           (T0228200, server/routines/Settlement keeps the header's
--           DocBalance equal to its open item); the open receipt amount
--           OpenDlvBalance of receipts (3302) and opening open receipts
--           (3312 rows of T0330200), which invoicing settles; returns
--           negative;
--   PurZT   what is settled: DocDK - PurZG;
--   DocBalance  PurZG as a decimal, for the list's condition
--           "ISNULL(DocBalance,0) <> 0".
-- Every amount is an exact decimal (numeric(19,6)), summed by the grouped
-- query to the fen. ObjType is an integer: the list compares it with
-- numbers.
