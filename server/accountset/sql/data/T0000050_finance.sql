-- The finance bills (tab "F" of the rights dialog): payments, receipts,
-- refunds, expenditure and income, settlements, deposits and write-offs.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2202, NULL, '采购付款', '采购付款', 'QX_FINDocPurPayment', 1, 2202, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2203, NULL, '采购退款', '采购退款', 'QX_FINDocPurRefund', 1, 2203, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2204, NULL, '支出', '支出', 'QX_FINDocExpenditure', 1, 2204, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2205, NULL, '采购款核销', '采购款核销', 'QX_FINDocPurSettlement', 1, 2205, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2206, NULL, '暂存资金存款', '暂存资金存款', 'QX_FINDocHeldFundsDeposit', 1, 2206, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2207, NULL, '现金存款', '现金存款', 'QX_FINDocCashDeposit', 1, 2207, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2208, NULL, '银行取款', '银行取款', 'QX_FINDocCashWithdrawal', 1, 2208, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2209, NULL, '应付冲销', '应付冲销', 'QX_FINDocPayableWriteOff', 1, 2209, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2302, NULL, '销售收款', '销售收款', 'QX_FINDocSalReceipt', 1, 2302, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2303, NULL, '销售退款', '销售退款', 'QX_FINDocSalRefund', 1, 2303, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2304, NULL, '收入', '收入', 'QX_FINDocIncome', 1, 2304, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2305, NULL, '销售款核销', '销售款核销', 'QX_FINDocSalSettlement', 1, 2305, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2309, NULL, '应收冲销', '应收冲销', 'QX_FINDocReceivableWriteOff', 1, 2309, 0, 'F', 1, '1111');
-- The receivable lists' own types, only for rights: the customer balance
-- table (2381) and the settlement records (2382).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2381, NULL, '客户余额表', '客户余额表', 'QX_DMCustomer', 0, 2381, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2382, NULL, '应收帐结算记录', '应收帐结算记录', 'QX_FINListReceivable', 0, 2382, 0, 'F', 1, '1111');
-- The payable lists' own types, only for rights: the supplier balance
-- table (2281) and the settlement records (2282).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2281, NULL, '供应商余额表', '供应商余额表', 'QX_DMSupplier', 0, 2281, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2282, NULL, '应付帐结算清单', '应付帐结算清单', 'QX_FINListPayable', 0, 2282, 0, 'F', 1, '1111');
