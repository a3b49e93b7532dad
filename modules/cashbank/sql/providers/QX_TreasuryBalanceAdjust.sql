-- SysTag: QX
-- SqlTag: TreasuryBalanceAdjust
-- rights: 2146 | guarded

-- The rows of the bank balance adjustment statement, made on the client
-- (cashbank/AdjustStatement.h): only the field list is read (the form opens
-- it with "WHERE 1=-1"), nothing is written. The left half (R_) holds the
-- items of the statement, the right half (J_) those of the journal.
SELECT CAST(NULL AS int) AS BankAdjustID,
       CAST(NULL AS nvarchar(400)) AS R_ItemDesc, CAST(NULL AS datetime) AS R_ItemDate, CAST(NULL AS int) AS R_PayMethod,
       CAST(NULL AS nvarchar(60)) AS R_PayNum, CAST(NULL AS nvarchar(1)) AS R_ItDC,
       CAST(NULL AS numeric(19,6)) AS R_ItTotalFC, CAST(NULL AS numeric(19,6)) AS R_ItTotal,
       CAST(NULL AS nvarchar(1)) AS R_CollateTag, CAST(NULL AS nvarchar(50)) AS R_Maker,
       CAST(NULL AS datetime) AS R_MakeDate, CAST(NULL AS nvarchar(100)) AS R_SourceDesc,
       CAST(NULL AS nvarchar(400)) AS R_Remark, CAST(NULL AS nvarchar(50)) AS R_FormatStr,
       CAST(NULL AS nvarchar(400)) AS J_ItemDesc, CAST(NULL AS datetime) AS J_ItemDate,
       CAST(NULL AS nvarchar(60)) AS J_NumDesc, CAST(NULL AS nvarchar(400)) AS J_OffsettingExplanation,
       CAST(NULL AS int) AS J_PayMethod, CAST(NULL AS nvarchar(60)) AS J_PayNum, CAST(NULL AS nvarchar(1)) AS J_ItDC,
       CAST(NULL AS numeric(19,6)) AS J_ItTotalFC, CAST(NULL AS numeric(19,6)) AS J_ItTotal,
       CAST(NULL AS nvarchar(1)) AS J_CollateTag, CAST(NULL AS nvarchar(50)) AS J_Maker,
       CAST(NULL AS datetime) AS J_MakeDate, CAST(NULL AS nvarchar(100)) AS J_SourceDesc,
       CAST(NULL AS nvarchar(400)) AS J_Remark, CAST(NULL AS nvarchar(50)) AS J_FormatStr,
       CAST(NULL AS int) AS J_BaseType, CAST(NULL AS int) AS J_BaseEntry, CAST(NULL AS int) AS J_DocEntry
FROM T0211001 T
