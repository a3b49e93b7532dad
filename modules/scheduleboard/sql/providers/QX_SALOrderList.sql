-- SysTag: QX
-- SqlTag: SALOrderList
-- rights: 7101, read 3517 | guarded

SELECT RowID, ObjType, DocEntry, DocIt, ItNum, DocNum, DocNumIt, DocDate, DocStatus, DlvStatus, Remark, ItStatus, PartID,
       PartCode, ItDesc, Marque, MCCode, MCName, FTCode, WHCode, UMCode, UMName, BaseUM, CuxUM, PackUM, PackUMName,
       PackUMRate, DynamicUM, PackQtyToInt, QtyDecimal, PriceDecimal, PackQty, Qty, OpenQty, DeliveryQty, ReturnQty,
       MakeQty, MakePackQty, MakeEnter, MakePackEnter, IsMake, ItReqDate, ShipDate, FreeTxt, VendeeNum, CustomerID,
       CustCode, CustName, SpID, SPCode, SPName, BaseType, BaseRef, TargetType, TargetRef, Project, DefProp0, DefProp1,
       DefProp2, DefProp3, DefProp4, DefProp5, DefProp6, DefProp7, DefProp8, DefProp9, Factor0, Factor1, Factor2,
       Factor3, Factor4, Factor5, Factor6, Factor7, Factor8, Factor9, PartDefCheck
FROM (SELECT L.RowID, H.ObjType, L.DocEntry, L.DocIt, L.ItNum, H.DocNum,
             CAST(H.DocNum + '-' + CAST(L.ItNum AS nvarchar(12)) AS nvarchar(60)) AS DocNumIt, H.DocDate, H.DocStatus,
             H.DlvStatus, H.Remark, COALESCE(L.ItStatus, '') AS ItStatus, L.PartID, L.PartCode, L.ItDesc, L.Marque,
             MC.MCCode, MC.MCName, L.FTCode, L.WHCode, L.UMCode, L.UMName, L.BaseUM, L.CuxUM, L.PackUM, L.PackUMName,
             L.PackUMRate, L.DynamicUM, L.PackQtyToInt, L.QtyDecimal, L.PriceDecimal, COALESCE(L.PackQty, 0) AS PackQty,
             L.Qty, L.OpenQty, COALESCE(L.DeliveryQty, 0) AS DeliveryQty, COALESCE(L.ReturnQty, 0) AS ReturnQty,
             COALESCE(L.MakeQty, 0) AS MakeQty, COALESCE(L.MakePackQty, 0) AS MakePackQty,
             COALESCE(L.MakeEnter, 0) AS MakeEnter, COALESCE(L.MakePackEnter, 0) AS MakePackEnter,
             COALESCE(P.IsMake, 0) AS IsMake, L.ItReqDate, L.ShipDate, L.FreeTxt, L.VendeeNum, H.CustomerID, H.CustCode,
             H.DocCustName AS CustName, H.SpID, CAST(SE.EmpCode AS nvarchar(20)) AS SPCode,
             CAST(SE.EmpName AS nvarchar(50)) AS SPName, L.BaseType, L.BaseRef, L.TargetType, L.TargetRef, L.Project,
             L.DefProp0, L.DefProp1, L.DefProp2, L.DefProp3, L.DefProp4, L.DefProp5, L.DefProp6, L.DefProp7, L.DefProp8,
             L.DefProp9, L.Factor0, L.Factor1, L.Factor2, L.Factor3, L.Factor4, L.Factor5, L.Factor6, L.Factor7,
             L.Factor8, L.Factor9, L.PartDefCheck
      FROM T0810120 L INNER JOIN T0810100 H ON H.DocEntry = L.DocEntry
      LEFT JOIN T0101010 P ON P.PartID = L.PartID
      LEFT JOIN T0101001 MC ON MC.MCID = P.MCID
      LEFT JOIN T0100025 SE ON SE.EmpID = H.SpID) Q
-- 销售订单 lines as production reads them (read only): the schedule's
-- make-to-order picker and the finished-goods receipt's order picker, with
-- the order's number (DocNumIt "<DocNum>-<ItNum>"), date, state, delivery
-- state, customer and salesperson, the item's IsMake, and the production
-- quantities: MakeQty / MakePackQty scheduled (raised by a schedule's
-- approval), MakeEnter / MakePackEnter received straight from the order
-- line (raised by a finished-goods receipt's approval). Null follow-up
-- quantities read 0, so the open formulas hold. A derived table, so
-- conditions name every column unqualified.
