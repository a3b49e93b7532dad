-- SysTag: QX
-- SqlTag: BMListCustomer
-- rights: open

-- Customers for the look-ups of bills (read only): identity, names,
-- state, the contact, the trade defaults a bill header takes and the last
-- sale date (the look-ups' order).
SELECT CustomerID, CustCode, CustSName, CustName, CustEName, CustStatus, DocCur, FTCode, CustGroupID, DCCode, SACode,
       SOCode, SpID, LinkManID, LinkMan, PayMethod, PayTerm, TrnspCode, BizTerm, CreditLevel, CreditValue,
       CreditDays, PLCode, DiscCode, TempCust, CustBalance, LastSalDate, Address, Telephone, Fax, Project, Remark
FROM T0108010
