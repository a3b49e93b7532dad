-- SysTag: QX
-- SqlTag: SalWaitGatheringSource
-- rights: 8137 | guarded
SELECT CAST(0 AS int) AS DataType, CAST(CAST(H.ObjType AS bigint) * 10000000000 + H.DocEntry AS nvarchar(38)) AS RowID,
{sql: modules/salesplus/sql/fragments/SalDocColumns.sql}
       H.LinkMan, H.LinkPhone, H.PreInvoice, H.DlvStatus, H.UpdOpening,
       CAST(YEAR(H.DocDate) AS int) AS DocYear, CAST(MONTH(H.DocDate) AS int) AS DocMonth,
       CAST(H.DocDKFC AS numeric(19,6)) AS DocDKFC, CAST(H.DocDK AS numeric(19,6)) AS DocDK,
       CAST(H.DocDK - H.SalZG AS numeric(19,6)) AS SalZT, CAST(H.SalZG AS numeric(19,6)) AS SalZG,
       CAST(H.SalZG AS numeric(19,6)) AS DocBalance,
       CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr
FROM (
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, JrnlID, CustomerID, CustCode, DocCustName, CustGroupID, OGCode,
             SOCode, SpID, SACode, DCCode, DocCur, FormatStr, Remark, LinkMan, LinkPhone, IncludeTax, DlvStatus, UpdOpening, PreInvoice,
             COALESCE(DocTotal, 0) AS DocDK, COALESCE(DocTotalFC, 0) AS DocDKFC,
             COALESCE(DocBalance, 0) AS SalZG FROM T0810300
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, JrnlID, CustomerID, CustCode, DocCustName, CustGroupID, OGCode,
             SOCode, SpID, SACode, DCCode, DocCur, FormatStr, Remark, LinkMan, LinkPhone, IncludeTax, DlvStatus, UpdOpening, PreInvoice,
             0-COALESCE(DocTotal, 0) AS DocDK, 0-COALESCE(DocTotalFC, 0) AS DocDKFC,
             0-COALESCE(DocBalance, 0) AS SalZG FROM T0810700
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, JrnlID, CustomerID, CustCode, DocCustName, CustGroupID, OGCode,
             SOCode, SpID, SACode, DCCode, DocCur, FormatStr, Remark, LinkMan, LinkPhone, CAST(0 AS bit) AS IncludeTax, CAST(NULL AS nvarchar(1)) AS DlvStatus, CAST(NULL AS nvarchar(1)) AS UpdOpening, CAST(0 AS bit) AS PreInvoice,
             COALESCE(DocTotal, 0) AS DocDK, COALESCE(DocTotalFC, 0) AS DocDKFC,
             COALESCE(DocBalance, 0) AS SalZG FROM T0811300
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, JrnlID, CustomerID, CustCode, DocCustName, CustGroupID, OGCode,
             SOCode, SpID, SACode, DCCode, DocCur, FormatStr, Remark, LinkMan, LinkPhone, IncludeTax, DlvStatus, UpdOpening, CAST(0 AS bit) AS PreInvoice,
             COALESCE(DocTotal, 0) AS DocDK, COALESCE(DocTotalFC, 0) AS DocDKFC,
             COALESCE(OpenDlvBalance, 0) AS SalZG FROM T0810200
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, JrnlID, CustomerID, CustCode, DocCustName, CustGroupID, OGCode,
             SOCode, SpID, SACode, DCCode, DocCur, FormatStr, Remark, LinkMan, LinkPhone, IncludeTax, DlvStatus, UpdOpening, CAST(0 AS bit) AS PreInvoice,
             COALESCE(DocTotal, 0) AS DocDK, COALESCE(DocTotalFC, 0) AS DocDKFC,
             COALESCE(OpenDlvBalance, 0) AS SalZG FROM T0810600
      UNION ALL
      SELECT ObjType, DocEntry, DocNum, DocDate, DocStatus, StatusDesc, JrnlID, CustomerID, CustCode, DocCustName, CustGroupID, OGCode,
             SOCode, SpID, SACode, DCCode, DocCur, FormatStr, Remark, LinkMan, LinkPhone, IncludeTax, CAST(NULL AS nvarchar(1)) AS DlvStatus, UpdOpening, PreInvoice,
             0-COALESCE(DocTotal, 0) AS DocDK, 0-COALESCE(DocTotalFC, 0) AS DocDKFC,
             0-COALESCE(OpenDlvBalance, 0) AS SalZG FROM T0810400
     ) H
{sql: modules/salesplus/sql/fragments/SalDocJoins.sql}
-- The open sales documents for the receivables list (应收款清单, read only):
-- one row per document that still carries an open amount, DataType 0 and
-- the type and entry as a stable text key, the group items' keys and
-- names, the year and month of the document date (DocYear, DocMonth) and
-- the amounts of the receivable ledger, all signed so that what the
-- customer owes is positive:
--   DocDK   the document's amount: DocTotal (credit notes and returns
--           negative); DocDKFC the same in the document's currency;
--   SalZG   the open receivable: the invoice's, credit note's and opening
--           receivable's DocBalance, which receipts, refunds and write-offs
--           settle; the open delivery amount OpenDlvBalance of deliveries,
--           consignment deliveries and opening open deliveries (8112 rows
--           of T0810200), which invoicing settles; returns negative;
--   SalZT   what is settled: DocDK - SalZG;
--   DocBalance  SalZG as a decimal, for the list's condition
--           "ISNULL(DocBalance,0) <> 0".
-- Every amount is an exact decimal (numeric(19,6)), summed by the grouped
-- query to the fen. ObjType is an integer: the list compares it with
-- numbers.
