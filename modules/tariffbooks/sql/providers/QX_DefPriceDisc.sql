-- SysTag: QX
-- SqlTag: DefPriceDisc
-- rights: 8030 | guarded
-- update: TableName=T0108140 | UpdateMode=1 | UpdateFieldList=DiscCode,DiscName,DiscDesc,PLCode,DiscObj,CustomerID,CustGroupID,DocStatus,StatusDesc,DiscRat,Comb,Remark,StartDate,ExpireDate,ExpireTag,MCID,MakerID,Ratifier,RatifierID,ApproveDate | KeyFieldList=DiscCode

-- Sales discount list headers as their editor keeps them. Writes reach
-- T0108140 only, by DiscCode with WHERE on the changed fields. With each
-- row come its price list (none or 0 as the base list 1: PLName, PLDesc,
-- PLDisc, RndMthd), customer (CustCode, CustName), customer group
-- (CustGroupName) and item class (MCCode, MCName), the finder's search
-- field CustMCCode (the customer's code, else the class code) and the
-- bill-header fields the entry base reads (DocEntry is DiscCode, DocNum
-- DiscName, DocDate StartDate, NumCa 0).
SELECT DiscCode, DiscName, DiscDesc, PLCode, DiscObj, CustomerID, CustGroupID, DocStatus, StatusDesc, DiscRat, Comb,
       Remark, StartDate, ExpireDate, ExpireTag, MCID, MakerID, Ratifier, RatifierID, ApproveDate, PLName, PLDesc,
       PLDisc, RndMthd, CustCode, CustName, CustGroupName, MCCode, MCName, CustMCCode, DocEntry, DocNum, DocDate,
       NumCa
FROM (SELECT D.DiscCode, D.DiscName, D.DiscDesc, D.PLCode, D.DiscObj, D.CustomerID, D.CustGroupID, D.DocStatus,
             D.StatusDesc, D.DiscRat, D.Comb, D.Remark, D.StartDate, D.ExpireDate, D.ExpireTag, D.MCID, D.MakerID,
             D.Ratifier, D.RatifierID, D.ApproveDate, L.PLName, L.PLDesc, L.PLDisc, L.RndMthd, C.CustCode,
             C.CustName, G.CustGroupName, M.MCCode, M.MCName, COALESCE(C.CustCode, M.MCCode) AS CustMCCode,
             D.DiscCode AS DocEntry, D.DiscName AS DocNum, D.StartDate AS DocDate, 0 AS NumCa
      FROM T0108140 D
      LEFT JOIN T0108130 L ON L.PLCode = CASE WHEN COALESCE(D.PLCode, 0) <= 0 THEN 1 ELSE D.PLCode END
      LEFT JOIN T0108010 C ON C.CustomerID = D.CustomerID
      LEFT JOIN T0108011 G ON G.CustGroupID = D.CustGroupID
      LEFT JOIN T0101001 M ON M.MCID = D.MCID) TX
