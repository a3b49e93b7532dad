-- SysTag: QX
-- SqlTag: INVSerialFile
-- rights: 3533 | guarded

SELECT RowID, PartID, PartCode, PartDesc, MCName, InnerNo, SeriNo, MtenNo, GuarBegin, GuarEnd, Location, FTCode,
       WHCode, WHName, OutTag
FROM (SELECT S.SeriRecID AS RowID, S.PartID, P.PartCode, P.PartDesc, C.MCName, S.InnerNo, S.SeriNo, S.MtenNo,
              S.GuarBegin, S.GuarEnd, S.Location, S.FTCode, S.WHCode, W.WHName, S.OutTag
       FROM T0101076 S INNER JOIN T0101075 D ON D.SeriDocID = S.SeriDocID
       LEFT JOIN T0101010 P ON P.PartID = S.PartID
       LEFT JOIN T0101001 C ON C.MCID = P.MCID
       LEFT JOIN T0100030 W ON W.FTCode = S.FTCode AND W.WHCode = S.WHCode
       WHERE D.Bearing = 'A') TX
-- The serial file (read only): one row per unit received, RowID its serial
-- record's id; OutTag once issued.
