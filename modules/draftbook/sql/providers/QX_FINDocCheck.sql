-- SysTag: QX
-- SqlTag: FINDocCheck
-- rights: 2156 | guarded
-- update: TableName=T0211800 | UpdateMode=0 | UpdateFieldList=CheckID,CheckGroupID,DocNum,BNum,ENum,DocStatus,CheckStatus,Printed,DocDate,AdvanceDate,LimitMoney,DeptName,UserName,AdvancePurpose,OffsettingName,Payer,AffixToDate,PayeeBank,Payee,PayeeAcctNo,CheckMoney,Purpose,TransferDate,WipeOutDate,WipeOut,OffsettingAcct,Remark,Maker,MakerID,MakeDate,Ratifier,RatifierID,ApproveDate,CheckBack,CheckBackDate,BlankOut,BlankOutDate | KeyFieldList=CheckID

-- The cheques and unused ranges of the books (T0211800) with their book's
-- fields (AcctID, CurrCode, CheckType, BuyDate, FormatNum, PrintTemplateID)
-- and the account's and currency's descriptive fields (bank, account
-- number, account code and full name, currency name, decimals and display
-- format). The derived table lets the list's tree and query conditions
-- name every column unqualified; updates write T0211800's own columns with
-- every old value in their WHERE. The server's cheque rule checks every
-- row written (server/core/ServiceCheques.cpp).
SELECT CheckID, CheckGroupID, DocNum, BNum, ENum, DocStatus, CheckStatus, Printed, DocDate, AdvanceDate, LimitMoney,
       DeptName, UserName, AdvancePurpose, OffsettingName, Payer, AffixToDate, PayeeBank, Payee, PayeeAcctNo,
       CheckMoney, Purpose, TransferDate, WipeOutDate, WipeOut, OffsettingAcct, Remark, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, CheckBack, CheckBackDate, BlankOut, BlankOutDate, AcctID, CurrCode,
       CheckType, BuyDate, FormatNum, PrintTemplateID, BankName, BankAccountCode, AcctCode, FullName, CurrName,
       DeciDigit, FormatStr
FROM (SELECT K.CheckID, K.CheckGroupID, K.DocNum, K.BNum, K.ENum, K.DocStatus, K.CheckStatus, K.Printed, K.DocDate,
             K.AdvanceDate, K.LimitMoney, K.DeptName, K.UserName, K.AdvancePurpose, K.OffsettingName, K.Payer,
             K.AffixToDate, K.PayeeBank, K.Payee, K.PayeeAcctNo, K.CheckMoney, K.Purpose, K.TransferDate,
             K.WipeOutDate, K.WipeOut, K.OffsettingAcct, K.Remark, K.Maker, K.MakerID, K.MakeDate, K.Ratifier,
             K.RatifierID, K.ApproveDate, K.CheckBack, K.CheckBackDate, K.BlankOut, K.BlankOutDate, G.AcctID,
             G.CurrCode, G.CheckType, G.BuyDate, G.FormatNum, G.PrintTemplateID, T.BankName, T.BankAccountCode,
             A.AcctCode, A.FullName, C.CurrName, C.DeciDigit, C.FormatStr
      FROM T0211800 K
      JOIN T0211810 G ON G.CheckGroupID = K.CheckGroupID
      LEFT JOIN T0211001 T ON T.AcctID = G.AcctID AND T.CurrCode = G.CurrCode
      LEFT JOIN T0102010 A ON A.AcctID = G.AcctID
      LEFT JOIN T0100035 C ON C.CurrCode = G.CurrCode) TK
