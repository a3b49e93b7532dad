-- The other stock issue (tab "W" of the rights dialog): a bill over
-- QX_INVDocOut that posts automatically when approved (listed with the
-- voucher words of the posting accounts) and whose line quantity rules the
-- parameter wizard sets (defaults "Q", "U", "Q").
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3521, 'WHOI', '其他出库单', '其他出库单', 'QX_INVDocOut', 1, 3521, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 1, 1);
