-- SysTag: QX
-- SqlTag: BMListSupplier
-- rights: open

-- Suppliers for the look-ups of bills (read only): identity, names,
-- state, the contact, the trade defaults a bill header takes and the last
-- purchase date (the look-ups' order).
SELECT SupplierID, SuppCode, SuppSName, SuppName, SuppEName, SuppStatus, DocCur, SuppGroupID, POCode, BuyerID,
       PayMethod, PayTerm, LinkManID, LinkMan, TrnspCode, BizTerm, CreditLevel, CreditValue, CreditDays,
       SuppBalance, LastPurDate, Address, Telephone, Fax, Project, Remark
FROM T0103010
