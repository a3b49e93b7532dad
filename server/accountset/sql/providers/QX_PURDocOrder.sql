-- SysTag: QX
-- SqlTag: PURDocOrder
-- rights: 3301 | guarded
-- bill: header
-- update: TableName=T0330100 | UpdateMode=0 | KeyFieldList=DocEntry
SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, DocSuppName, DocCur, DocRate, DocTotal, DocTotalFC, DocAcctID, JrnlID, Remark, NumCa, HandWrtten, DocType, UserDocID, Printed, TaxDate, DueDate, DlvDate, PayDate, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, DeciDigit, FormatStr, RndMthd, RoundBit, IncludeTax, NetTotal, NetTotalFC, DiscPrcnt, DiscSum, DiscSumFC, TaxSum, TaxSumFC, Rounding, RoundingFC, FeeSum, FeeSumFC, Advance, AdvanceFC, AdvanRat, DocPayment, DocPaymentFC, DocGathering, DocGatheringFC, AcctPayment, AcctPaymentFC, DocBalance, DocBalanceFC, DocCounteract, DocCounteractFC, CounteractRate, PayTerm, PayTermText, TermDiscPrcnt, TermFeePrcnt, PayID, PayMethod, PayNum, LinkManID, ShipToID, PayToID, BuyerID, DeptID, POCode, FTCode, WHCode, JrnlMemo, TempSupp, TrnspCode, Project, CouTaxNo, LinkMan, LinkPhone, ShipTo, PayTo, DirectorID, BizTerm, ForMRP, DlvStatus
FROM T0330100
-- Purchase order headers: the entry form's header and its navigation list.
-- Updates carry every old value in their WHERE clause, so of two sessions
-- writing one order the later fails its apply.
