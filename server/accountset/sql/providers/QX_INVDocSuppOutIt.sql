-- SysTag: QX
-- SqlTag: INVDocSuppOutIt
-- rights: 3523 | guarded
-- bill: lines T0352300
-- update: TableName=T0352320 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, ItDesc, Marque, VendorNum, FTCode, WHCode, UMCode, UMName, BaseUM,
       CuxUM, PackUM, PackUMName, PackUMRate, DynamicUM, PackQty, Qty, FreeQty, WastageQty, PackQtyToInt, QtyDecimal, PriceDecimal,
       DefProp0, DefProp1, DefProp2, DefProp3, DefProp4, DefProp5, DefProp6, DefProp7, DefProp8, DefProp9,
       PartDefCheck, Factor0, Factor1, Factor2, Factor3, Factor4, Factor5, Factor6, Factor7, Factor8, Factor9,
       Price, ItTotal, ItTotalFC, HandCost, ItCur, ExchRate, DeciDigit, FormatStr, FreeTxt, InvLocation, MCCode,
       MCName, InvUM, InvCurr, InvMinTotal, InvMaxTotal, InvSafeStock, InvAvgPrice, StockMag, LotBatch, MftrID,
       IsBatch, IsSerialNumber, IsBeginSerial, UsefulLife, BaseType, BaseEntry, BaseIt, BaseRef, TargetType,
       TargetEntry, TargetIt, TargetRef, OrdEntry, OrdIt, OrdRef, OrdDate, WaitQty, OpenQty, PreInvoice, SerialNum,
       SerialBegin, SerialEnd, BatchNo, BatchBegin, BatchEnd, BatchDays
FROM T0352320
-- Stock issue to supplier lines, in the order of DocIt on the client.
-- Updates carry every old value in their WHERE clause.
