-- SysTag: QX
-- SqlTag: INVSerialRec
-- rights: 3533 | guarded

SELECT RowID, PartID, PartCode, InnerNo, SeriNo, FTCode, WHCode, WHName, ObjType, EntryID, ObjName, DocNum, DocDate,
       ItID, TargetName, Bearing, State, Qty, GuarBegin, GuarEnd, MtenNo
FROM (SELECT S.SeriRecID * 2 AS RowID, S.PartID, S.PartCode, S.InnerNo, S.SeriNo, S.FTCode, S.WHCode,
              (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = S.FTCode AND W.WHCode = S.WHCode) AS WHName,
              D.ObjType, D.EntryID, (SELECT MAX(O.ObjName) FROM T0000050 O WHERE O.ObjType = D.ObjType) AS ObjName,
              D.DocNum, D.DocDate, D.ItID, D.TargetName, D.Bearing, D.State, 1 AS Qty, S.GuarBegin, S.GuarEnd,
              S.MtenNo
       FROM T0101076 S INNER JOIN T0101075 D ON D.SeriDocID = S.SeriDocID
       UNION ALL
       SELECT S.SeriRecID * 2 + 1, S.PartID, S.PartCode, S.InnerNo, S.SeriNo, S.FTCode, S.WHCode,
              (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = S.FTCode AND W.WHCode = S.WHCode),
              D.ObjType, D.EntryID, (SELECT MAX(O.ObjName) FROM T0000050 O WHERE O.ObjType = D.ObjType),
              D.DocNum, D.DocDate, D.ItID, D.TargetName, D.Bearing, D.State, -1, S.GuarBegin, S.GuarEnd, S.MtenNo
       FROM T0101076 S INNER JOIN T0101075 D ON D.SeriDocID = S.OutSeriDocID) TX
-- The movements of serial numbers (read only), computed from the records:
-- each unit's receipt (Qty 1) and, once issued, its issue (Qty -1), with
-- that document's type, number, date, line, partner, direction and state.
