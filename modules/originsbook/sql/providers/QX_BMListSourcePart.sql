-- SysTag: QX
-- SqlTag: BMListSourcePart
-- rights: 3611, 3612 | guarded

-- What the item-source dialogs copy from an item besides its list row (read
-- only): its property checks (PartDefCheck, character i + 1 "1" when property
-- i must come from its list), property note and fixed columns.
SELECT I.PartID, I.PartDefCheck, I.PartDefInfo,
       I.PartProp1, I.PartProp2, I.PartProp3, I.PartProp4, I.PartProp5, I.PartProp6, I.PartProp7, I.PartProp8, I.PartProp9, I.PartProp10,
       I.PartProp11, I.PartProp12, I.PartProp13, I.PartProp14, I.PartProp15, I.PartProp16, I.PartProp17, I.PartProp18, I.PartProp19, I.PartProp20
FROM T0101010 I
