-- SysTag: QX
-- SqlTag: FINFixCheckClass
-- rights: open

-- The fixed item types of the auxiliary-item query frames (read only).
SELECT ID, ItemType, ItemTypeDesc, PItemType
FROM T0102058
