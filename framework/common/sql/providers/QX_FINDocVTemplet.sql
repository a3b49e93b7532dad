-- SysTag: QX
-- SqlTag: FINDocVTemplet
-- rights: open

-- Voucher templates with the level code of their class (read only here:
-- the template class tree asks whether a class is in use).
SELECT DocEntry, DocNum, TempletDesc, VTempletID, VTempletCode, VTempletName, VTempletFullName, VLevelCode
FROM T0210200
