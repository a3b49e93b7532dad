-- SysTag: QX
-- SqlTag: BMListObjType
-- rights: open
-- writes: T0000080(ObjType)
-- InitTag: true
-- DocTag: ObjType
SELECT ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, AcctNumCa,
       PackCalCase, QtyCalCase, UMRateCase
FROM T0000050
-- The shell's list of object types (CDS_ObjType): names, the voucher word
-- of the type's postings and the quantity rules of its bill lines.
