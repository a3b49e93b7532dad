-- The other stock issue (tab "W" of the rights dialog): a bill over
-- QX_INVDocOut that posts automatically when approved (listed with the
-- voucher words of the posting accounts) and whose line quantity rules the
-- parameter wizard sets (defaults "Q", "U", "Q").
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3521, 'WHOI', '其他出库单', '其他出库单', 'QX_INVDocOut', 1, 3521, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 1, 1);
-- The stock issues to customers and to suppliers (tab "W"): bills over
-- QX_INVDocCustOut / QX_INVDocSuppOut, not posted when approved, with the
-- default line quantity rules.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3522, 'WHOC', '销售出仓单', '销售出仓单', 'QX_INVDocCustOut', 1, 3522, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 0, 1);
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase, AutoAcctTag, QtyCalTag)
VALUES (3523, 'WHOS', '采购出仓单', '采购出仓单', 'QX_INVDocSuppOut', 1, 3523, 0, 'W', 1, '1111', 'Q', 'U', 'Q', 0, 1);
