-- SysTag: QX
-- SqlTag: SALDocReturnIt
-- rights: 8104 | guarded
-- bill: lines T0810400
-- update: TableName=T0810420 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt
SELECT DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, ItDesc, Marque, VendeeNum, VendorNum, FTCode,
       WHCode, WHName, UMCode, UMName, PackUM, PackUMName, PackUMRate, DynamicUM, SalUM, PackQty, Qty,
       PackQtyToInt, QtyDecimal, PriceDecimal, DefProp0, DefProp1, DefProp2, DefProp3, DefProp4, DefProp5,
       DefProp6, DefProp7, DefProp8, DefProp9, PartDefCheck, Factor0, Factor1, Factor2, Factor3, Factor4,
       Factor5, Factor6, Factor7, Factor8, Factor9, InfPrice, FeePrice, FixPrice, DiscPrcnt, Price, TaxID,
       TaxPrcnt, TaxPrice, BaseItPrice, GrossBuyPr, SalGrossBuyPr, ItTotal, ItTotalFC, TaxSum, TaxSumFC,
       TaxTotal, TaxTotalFC, DistrbSum, DistrbSumFC, FactCost, FactCostFC, GrosProfit, GrosProfitFC,
       PostTotal, PostTotalFC, OpenSum, OpenSumFC, GrosProfitPrcnt, PostPrice, WastageQty, WastageCost,
       FreeQty, ItCur, ExchRate, DeciDigit, FormatStr, ItReqDate, OrdDate, BaseType, BaseEntry, BaseIt,
       BaseRef, BaseTypeWH, TargetType, TargetEntry, TargetIt, TargetRef, OrdEntry, OrdIt, OrdRef,
       BaseCreditAcctID, BaseDebitAcctID, OpenQty, WaitQty, DeliveryQty, DeliveryPack, InvoiceQty,
       InvoicePack, ReturnQty, ReturnPack, ReceiveQty, ReceivePack, AllocatedQty, InOrder, OpenInto, OpenOut,
       MakeQty, MakePackQty, MakeEnter, MakePackEnter, MakeEnterRate, PurQty, OpenPurQty, IsBatch,
       IsSerialNumber, BatchNo, BatchBegin, BatchEnd, BatchDays, SerialNum, SerialBegin, SerialEnd
FROM T0810420
-- Sales return lines, in the order of DocIt on the client.
