-- SysTag: QX
-- SqlTag: ApsMPS
-- rights: 7101, read 3517 | guarded

SELECT RowID, ObjType, DocEntry, DocIt, ItNum, DocNum, DocNumIt, DocDate, DocType, DocStatus, Remark, ItStatus, PartID,
       PartCode, ItDesc, Marque, MCCode, MCName, FTCode, UMCode, UMName, BaseUM, CuxUM, PackUM, PackUMName, PackUMRate,
       DynamicUM, PackQtyToInt, QtyDecimal, PriceDecimal, PackQty, Qty, PlanPack, PlanQty, DemPack, DemQty, DemDate,
       PlanEnd, WorkPack, WorkQty, CompPack, CompQty, OpenPack, OpenQty, VendeeNum, CustomerID, CustCode, CustName, SpID,
       SPCode, SPName, VerNo, ShipDays, TipInfo, LBPartCode, LBDemPack, LBDemQty, FreeTxt, BaseType, BaseEntry, BaseIt,
       BaseRef, TargetType, TargetRef, Project, DefProp0, DefProp1, DefProp2, DefProp3, DefProp4, DefProp5, DefProp6,
       DefProp7, DefProp8, DefProp9, Factor0, Factor1, Factor2, Factor3, Factor4, Factor5, Factor6, Factor7, Factor8,
       Factor9, PartDefCheck
FROM (SELECT L.RowID, H.ObjType, L.DocEntry, L.DocIt, L.ItNum, H.DocNum,
             CAST(H.DocNum + '-' + CAST(L.ItNum AS nvarchar(12)) AS nvarchar(60)) AS DocNumIt, H.DocDate, H.DocType,
             H.DocStatus, H.Remark, COALESCE(L.ItStatus, '') AS ItStatus, L.PartID, L.PartCode, L.ItDesc, L.Marque,
             L.MCCode, L.MCName, L.FTCode, L.UMCode, L.UMName, L.BaseUM, L.CuxUM, L.PackUM, L.PackUMName, L.PackUMRate,
             L.DynamicUM, L.PackQtyToInt, L.QtyDecimal, L.PriceDecimal, L.PackQty, L.Qty, L.PackQty AS PlanPack,
             L.Qty AS PlanQty, L.DemPack, L.DemQty, L.DemDate, L.PlanEnd, L.WorkPack, L.WorkQty, L.CompPack, L.CompQty,
             CAST(L.PackQty - L.CompPack AS numeric(19,6)) AS OpenPack, CAST(L.Qty - L.CompQty AS numeric(19,6)) AS OpenQty,
             L.VendeeNum, L.CustomerID, L.CustCode, L.CustName, L.SpID, L.SPCode, L.SPName, L.VerNo, L.ShipDays,
             L.TipInfo, L.LBPartCode, L.LBDemPack, L.LBDemQty, L.FreeTxt, L.BaseType, L.BaseEntry, L.BaseIt, L.BaseRef,
             L.TargetType, L.TargetRef, L.Project, L.DefProp0, L.DefProp1, L.DefProp2, L.DefProp3, L.DefProp4,
             L.DefProp5, L.DefProp6, L.DefProp7, L.DefProp8, L.DefProp9, L.Factor0, L.Factor1, L.Factor2, L.Factor3,
             L.Factor4, L.Factor5, L.Factor6, L.Factor7, L.Factor8, L.Factor9, L.PartDefCheck
      FROM T0710120 L INNER JOIN T0710100 H ON H.DocEntry = L.DocEntry) Q
-- Lines of master production schedules with their schedule's number
-- (DocNumIt "<DocNum>-<ItNum>"), date, type and state (read only): the
-- schedule list, and the plan picker of finished-goods receipts, which
-- takes lines of approved schedules ("AC") not cancelled. PlanPack /
-- PlanQty are the planned quantities, OpenPack / OpenQty what no receipt
-- booked in yet. A derived table, so conditions name every column
-- unqualified.
