-- SysTag: QX
-- SqlTag: BMListUMAll
-- rights: open

-- Every unit a line may name: the conversions of each item (PartID) and
-- the general ones (PartID NULL), with the unit's name from the unit table
-- when it has one, so that a unit given by name alone can be resolved.
SELECT A.ALTID, A.PartID, A.UMCode, ISNULL(U.UMName, A.UMName) AS UMName, A.UMCase, A.Mole, A.Denom, A.BaseUM,
       A.Gene
FROM T0100046 A
LEFT JOIN T0100045 U ON U.UMCode = A.UMCode
