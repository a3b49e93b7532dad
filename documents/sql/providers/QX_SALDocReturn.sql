-- SysTag: QX
-- SqlTag: SALDocReturn
-- rights: 8104 | guarded
-- bill: header
-- update: TableName=T0810400 | UpdateMode=0 | KeyFieldList=DocEntry
SELECT DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocType, UserDocID, DocStatus, StatusDesc, Printed,
       DocDate, TaxDate, DueDate, DlvDate, PayDate, Maker, MakerID, MakeDate, Modifier, ModifierID,
       ModifiyDate, Ratifier, RatifierID, ApproveDate, DocCur, DocRate, DeciDigit, FormatStr, RndMthd,
       RoundBit, IncludeTax, NetTotal, NetTotalFC, DiscPrcnt, DiscSum, DiscSumFC, TaxSum, TaxSumFC, Rounding,
       RoundingFC, DocTotal, DocTotalFC, FeeSum, FeeSumFC, Advance, AdvanceFC, AdvanRat, DocPayment,
       DocPaymentFC, DocGathering, DocGatheringFC, AcctPayment, AcctPaymentFC, DocBalance, DocBalanceFC,
       DocCounteract, DocCounteractFC, CounteractRate, PayTerm, PayTermText, TermDiscPrcnt, TermFeePrcnt,
       PayID, PayMethod, PayNum, CustomerID, CustCode, DocCustName, LinkManID, ShipToID, PayToID, SpID,
       DeptID, SOCode, OGCode, FTCode, WHCode, PreInvoice, JrnlID, JrnlMemo, OutOpening, WHOpening,
       UpdOpening, OpenDlvBalance, ImmStocks, FreeDlv, Remark, CauseDesc,
       TempCust, DCCode, SACode, CustGroupID, PLCode, DiscCode, TrnspCode, Project, CouTaxNo, LinkMan, LinkPhone, ShipTo, PayTo
FROM T0810400
-- Sales return headers: the entry form's header and its navigation list.
-- Updates carry every old value in their WHERE clause, so of two sessions
-- writing one return the later fails its apply.
