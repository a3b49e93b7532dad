-- SysTag: QX
-- SqlTag: BMListUnitALT
-- rights: 1110 | open
-- update: TableName=T0100046 | UpdateMode=1 | UpdateFieldList=ALTID,PartID,UMCode,UMName,UMCase,Mole,Denom,BaseUM,BaCase,Gene,FixTag,UseTag,Active,Remark | KeyFieldList=ALTID

-- Unit conversions: an item's rows (PartID) and the standard ones (PartID
-- NULL), with the unit's name from the unit table when it has one; ER is
-- the "=" shown between the two sides. The item record writes an item's
-- rows (T0100046 by ALTID; writes need 1110). PackUM is the
-- item's pack unit (CuxUM), from which a typed unit takes its pack rate.
SELECT A.ALTID, A.PartID, A.UMCode, ISNULL(U.UMName, A.UMName) AS UMName, A.UMCase, A.Mole, A.Denom, A.BaseUM,
       A.BaCase, A.Gene, A.FixTag, A.UseTag, A.Active, A.Remark, '=' AS ER, P.CuxUM AS PackUM
FROM T0100046 A
LEFT JOIN T0100045 U ON U.UMCode = A.UMCode
LEFT JOIN T0101010 P ON P.PartID = A.PartID
