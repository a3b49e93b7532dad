-- SysTag: QX
-- SqlTag: FINDocCheckGroup
-- rights: 2156 | guarded
-- update: TableName=T0211810 | UpdateMode=0 | UpdateFieldList=CheckGroupID,AcctID,CurrCode,CheckType,FormatNum,BeginNum,EndNum,BuyDate,Num,NFormatNum,UseCount,WipeOutCount,BlankOutCount,Maker,MakerID,MakeDate,PrintTemplateID | KeyFieldList=CheckGroupID

-- Cheque books (T0211810) with the bank account's bank and number, the
-- account's code, the currency's name and the counts of the book:
-- NumCount all its numbers, UCount those taken out (in any status), NCount
-- those still unused (0 for a book with no cheque left). DocDate is the
-- purchase date under the name the book list's date search uses. The
-- derived table lets conditions name every column unqualified; updates
-- write T0211810's own columns with every old value in their WHERE, so of
-- two sessions changing one book the later apply fails.
SELECT CheckGroupID, AcctID, CurrCode, CheckType, FormatNum, BeginNum, EndNum, BuyDate, Num, NFormatNum, UseCount,
       WipeOutCount, BlankOutCount, Maker, MakerID, MakeDate, PrintTemplateID, BankName, BankAccountCode, AcctCode,
       FullName, CurrName, DocDate, NumCount, UCount, NCount
FROM (SELECT G.CheckGroupID, G.AcctID, G.CurrCode, G.CheckType, G.FormatNum, G.BeginNum, G.EndNum, G.BuyDate, G.Num,
             G.NFormatNum, G.UseCount, G.WipeOutCount, G.BlankOutCount, G.Maker, G.MakerID, G.MakeDate,
             G.PrintTemplateID, T.BankName, T.BankAccountCode, A.AcctCode, A.FullName, C.CurrName,
             G.BuyDate AS DocDate,
             CAST(G.EndNum - G.BeginNum + 1 AS int) AS NumCount,
             CAST(G.UseCount + G.WipeOutCount + G.BlankOutCount AS int) AS UCount,
             CAST(G.EndNum - G.BeginNum + 1 - G.UseCount - G.WipeOutCount - G.BlankOutCount AS int) AS NCount
      FROM T0211810 G
      LEFT JOIN T0211001 T ON T.AcctID = G.AcctID AND T.CurrCode = G.CurrCode
      LEFT JOIN T0102010 A ON A.AcctID = G.AcctID
      LEFT JOIN T0100035 C ON C.CurrCode = G.CurrCode) TG
