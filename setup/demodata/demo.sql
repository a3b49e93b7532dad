-- The sample of the demo account set, on top of the initial data of a new
-- account set: a chart of accounts, units, customers, suppliers, items and
-- the GL vouchers of December 2026 (the set's GL period). demodatagen runs
-- these statements on a newly created set and writes it as a backup file.
-- Amounts are in fen-exact decimals; every voucher balances.

-- Account types and the chart of accounts.
INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC, SYAdjust) VALUES
 (1, '1', '资产', 'D', 0), (2, '2', '负债', 'C', 0), (4, '4', '所有者权益', 'C', 0),
 (5, '5', '成本', 'D', 0), (6, '6', '损益', 'D', 1);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (1, '1001', '库存现金', '库存现金', 'RMB', 'D', 1, 1, NULL, '1.01.', 1, 1, 0, 1, 1);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (2, '1002', '银行存款', '银行存款', 'RMB', 'D', 1, 1, NULL, '1.02.', 0, 0, 1, 1, 1);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (3, '100201', '工商银行', '银行存款 - 工商银行', 'RMB', 'D', 1, 2, '1.02.', '1.02.01.', 1, 0, 1, 1, 1);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (4, '1122', '应收账款', '应收账款', 'RMB', 'D', 1, 1, NULL, '1.03.', 1, 0, 0, 0, 0);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (5, '1221', '其他应收款', '其他应收款', 'RMB', 'D', 1, 1, NULL, '1.04.', 1, 0, 0, 0, 0);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (6, '1405', '库存商品', '库存商品', 'RMB', 'D', 1, 1, NULL, '1.05.', 1, 0, 0, 0, 0);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (7, '2202', '应付账款', '应付账款', 'RMB', 'C', 2, 1, NULL, '2.01.', 1, 0, 0, 0, 0);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (8, '2211', '应付职工薪酬', '应付职工薪酬', 'RMB', 'C', 2, 1, NULL, '2.02.', 1, 0, 0, 0, 0);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (9, '2221', '应交税费', '应交税费', 'RMB', 'C', 2, 1, NULL, '2.03.', 1, 0, 0, 0, 0);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (10, '4001', '实收资本', '实收资本', 'RMB', 'C', 4, 1, NULL, '4.01.', 1, 0, 0, 0, 0);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (11, '4103', '本年利润', '本年利润', 'RMB', 'C', 4, 1, NULL, '4.02.', 1, 0, 0, 0, 0);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (12, '5001', '生产成本', '生产成本', 'RMB', 'D', 5, 1, NULL, '5.01.', 1, 0, 0, 0, 0);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (13, '6001', '主营业务收入', '主营业务收入', 'RMB', 'C', 6, 1, NULL, '6.01.', 1, 0, 0, 0, 0);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (14, '6401', '主营业务成本', '主营业务成本', 'RMB', 'D', 6, 1, NULL, '6.02.', 1, 0, 0, 0, 0);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (15, '6601', '销售费用', '销售费用', 'RMB', 'D', 6, 1, NULL, '6.03.', 1, 0, 0, 0, 0);
INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal)
VALUES (16, '6602', '管理费用', '管理费用', 'RMB', 'D', 6, 1, NULL, '6.04.', 1, 0, 0, 0, 0);

-- December is the GL period; the set starts with January.
UPDATE T0100000 SET GLNowPeriodID = 12, GLStartPeriodID = 1;

-- Units of measure.
INSERT INTO T0100045 (UMCode, UMName, UMCase, SortNo, FixTag) VALUES
 ('PCS', '个', 'Q', 1, 1), ('BOX', '箱', 'Q', 2, 0), ('KG', '千克', 'W', 3, 1);

-- Customers and suppliers.
INSERT INTO T0108010 (CustomerID, CustCode, CustSName, CustName, CustStatus, DocCur, LinkMan) VALUES
 (1, 'C001', '华联商贸', '上海华联商贸有限公司', 'AC', 'RMB', '王芳'),
 (2, 'C002', '东方百货', '北京东方百货股份有限公司', 'AC', 'RMB', '李强'),
 (3, 'C003', '南海电器', '广州南海电器贸易有限公司', 'AC', 'RMB', '陈静');
INSERT INTO T0103010 (SupplierID, SuppCode, SuppSName, SuppName, SuppStatus, DocCur, LinkMan) VALUES
 (1, 'S001', '宏达五金', '宁波宏达五金制品厂', 'AC', 'RMB', '赵伟'),
 (2, 'S002', '联创电子', '深圳联创电子有限公司', 'AC', 'RMB', '孙丽');

-- Items.
INSERT INTO T0101010 (PartID, PartCode, PartDesc, Marque, PartStatus, UMCase, UMCode, PlanCost) VALUES
 (1, 'P001', '不锈钢水壶', '1.5L', 'AC', 'Q', 'PCS', 45.00),
 (2, 'P002', '电热水壶', 'DK-180', 'AC', 'Q', 'PCS', 88.00),
 (3, 'P003', '保温杯', '500ml', 'AC', 'Q', 'PCS', 32.50),
 (4, 'P004', '餐具套装', '12件', 'AC', 'Q', 'BOX', 120.00);

-- The GL vouchers of December 2026, word 记 (numbering category 1).
INSERT INTO T0210100 (DocEntry, ObjType, ObjName, NumCa, NumDesc, DocNum, DocSNum, DocIndex, DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Maker, MakerID, MakeDate, Ratifier, RatifierID, ApproveDate, Checker, CheckerID, CheckerDate)
VALUES (1, 2101, '记账凭证', 1, '记', '0001', '记-0001', 1, '2026-12-01', '2026-12-01', 12, 'AC', '已审核', 1, 1, 0, 'N', 'RMB', 1, 200000.00, 200000.00, '股东追加投资', 'Administrator', 'Administrator', '2026-12-01', 'Administrator', 'Administrator', '2026-12-01', 'Administrator', 'Administrator', '2026-12-01');
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (1, 1, 1, '股东追加投资', 3, '100201', '工商银行', '100201 银行存款 - 工商银行', 'D', 0, 1, 1, 1, 'RMB', 1, 2, ',0.00', 200000.00, NULL, 200000.00, NULL, 200000.00, 'D');
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (1, 2, 2, '股东追加投资', 10, '4001', '实收资本', '4001 实收资本', 'C', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', NULL, 200000.00, NULL, 200000.00, 200000.00, 'C');
INSERT INTO T0210100 (DocEntry, ObjType, ObjName, NumCa, NumDesc, DocNum, DocSNum, DocIndex, DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Maker, MakerID, MakeDate, Ratifier, RatifierID, ApproveDate, Checker, CheckerID, CheckerDate)
VALUES (2, 2101, '记账凭证', 1, '记', '0002', '记-0002', 2, '2026-12-03', '2026-12-03', 12, 'AC', '已审核', 1, 1, 0, 'N', 'RMB', 1, 20340.00, 20340.00, '购入水壶一批', 'Administrator', 'Administrator', '2026-12-03', 'Administrator', 'Administrator', '2026-12-03', 'Administrator', 'Administrator', '2026-12-03');
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (2, 1, 1, '购入水壶一批', 6, '1405', '库存商品', '1405 库存商品', 'D', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', 18000.00, NULL, 18000.00, NULL, 18000.00, 'D');
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (2, 2, 2, '进项税额', 9, '2221', '应交税费', '2221 应交税费', 'C', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', 2340.00, NULL, 2340.00, NULL, 2340.00, 'D');
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (2, 3, 3, '应付宏达五金', 7, '2202', '应付账款', '2202 应付账款', 'C', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', NULL, 20340.00, NULL, 20340.00, 20340.00, 'C');
INSERT INTO T0210100 (DocEntry, ObjType, ObjName, NumCa, NumDesc, DocNum, DocSNum, DocIndex, DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Maker, MakerID, MakeDate, Ratifier, RatifierID, ApproveDate, Checker, CheckerID, CheckerDate)
VALUES (3, 2101, '记账凭证', 1, '记', '0003', '记-0003', 3, '2026-12-05', '2026-12-05', 12, 'AC', '已审核', 1, 0, 0, 'N', 'RMB', 1, 33900.00, 33900.00, '销售给华联商贸', 'Administrator', 'Administrator', '2026-12-05', 'Administrator', 'Administrator', '2026-12-05', NULL, NULL, NULL);
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (3, 1, 1, '销售给华联商贸', 4, '1122', '应收账款', '1122 应收账款', 'D', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', 33900.00, NULL, 33900.00, NULL, 33900.00, 'D');
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (3, 2, 2, '销售收入', 13, '6001', '主营业务收入', '6001 主营业务收入', 'C', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', NULL, 30000.00, NULL, 30000.00, 30000.00, 'C');
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (3, 3, 3, '销项税额', 9, '2221', '应交税费', '2221 应交税费', 'C', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', NULL, 3900.00, NULL, 3900.00, 3900.00, 'C');
INSERT INTO T0210100 (DocEntry, ObjType, ObjName, NumCa, NumDesc, DocNum, DocSNum, DocIndex, DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Maker, MakerID, MakeDate, Ratifier, RatifierID, ApproveDate, Checker, CheckerID, CheckerDate)
VALUES (4, 2101, '记账凭证', 1, '记', '0004', '记-0004', 4, '2026-12-08', '2026-12-08', 12, 'AC', '已审核', 1, 0, 0, 'N', 'RMB', 1, 21000.00, 21000.00, '结转销售成本', 'Administrator', 'Administrator', '2026-12-08', 'Administrator', 'Administrator', '2026-12-08', NULL, NULL, NULL);
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (4, 1, 1, '结转销售成本', 14, '6401', '主营业务成本', '6401 主营业务成本', 'D', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', 21000.00, NULL, 21000.00, NULL, 21000.00, 'D');
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (4, 2, 2, '结转销售成本', 6, '1405', '库存商品', '1405 库存商品', 'D', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', NULL, 21000.00, NULL, 21000.00, 21000.00, 'C');
INSERT INTO T0210100 (DocEntry, ObjType, ObjName, NumCa, NumDesc, DocNum, DocSNum, DocIndex, DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Maker, MakerID, MakeDate, Ratifier, RatifierID, ApproveDate, Checker, CheckerID, CheckerDate)
VALUES (5, 2101, '记账凭证', 1, '记', '0005', '记-0005', 5, '2026-12-12', '2026-12-12', 12, 'AC', '已审核', 1, 0, 0, 'N', 'RMB', 1, 33900.00, 33900.00, '收到华联商贸货款', 'Administrator', 'Administrator', '2026-12-12', 'Administrator', 'Administrator', '2026-12-12', NULL, NULL, NULL);
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (5, 1, 1, '收到华联商贸货款', 3, '100201', '工商银行', '100201 银行存款 - 工商银行', 'D', 0, 1, 1, 1, 'RMB', 1, 2, ',0.00', 33900.00, NULL, 33900.00, NULL, 33900.00, 'D');
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (5, 2, 2, '收到华联商贸货款', 4, '1122', '应收账款', '1122 应收账款', 'D', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', NULL, 33900.00, NULL, 33900.00, 33900.00, 'C');
INSERT INTO T0210100 (DocEntry, ObjType, ObjName, NumCa, NumDesc, DocNum, DocSNum, DocIndex, DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Maker, MakerID, MakeDate, Ratifier, RatifierID, ApproveDate, Checker, CheckerID, CheckerDate)
VALUES (6, 2101, '记账凭证', 1, '记', '0006', '记-0006', 6, '2026-12-15', '2026-12-15', 12, 'AC', '已审核', 1, 0, 0, 'N', 'RMB', 1, 20340.00, 20340.00, '支付宏达五金货款', 'Administrator', 'Administrator', '2026-12-15', 'Administrator', 'Administrator', '2026-12-15', NULL, NULL, NULL);
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (6, 1, 1, '支付宏达五金货款', 7, '2202', '应付账款', '2202 应付账款', 'C', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', 20340.00, NULL, 20340.00, NULL, 20340.00, 'D');
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (6, 2, 2, '支付宏达五金货款', 3, '100201', '工商银行', '100201 银行存款 - 工商银行', 'D', 0, 1, 1, 1, 'RMB', 1, 2, ',0.00', NULL, 20340.00, NULL, 20340.00, 20340.00, 'C');
INSERT INTO T0210100 (DocEntry, ObjType, ObjName, NumCa, NumDesc, DocNum, DocSNum, DocIndex, DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Maker, MakerID, MakeDate, Ratifier, RatifierID, ApproveDate, Checker, CheckerID, CheckerDate)
VALUES (7, 2101, '记账凭证', 1, '记', '0007', '记-0007', 7, '2026-12-18', '2026-12-18', 12, 'CG', '草稿', 0, 0, 0, 'N', 'RMB', 1, 1200.00, 1200.00, '报销差旅费', 'Administrator', 'Administrator', '2026-12-18', NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (7, 1, 1, '报销差旅费', 16, '6602', '管理费用', '6602 管理费用', 'D', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', 1200.00, NULL, 1200.00, NULL, 1200.00, 'D');
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (7, 2, 2, '冲销借款', 5, '1221', '其他应收款', '1221 其他应收款', 'D', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', NULL, 1000.00, NULL, 1000.00, 1000.00, 'C');
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (7, 3, 3, '补付现金', 1, '1001', '库存现金', '1001 库存现金', 'D', 1, 0, 1, 1, 'RMB', 1, 2, ',0.00', NULL, 200.00, NULL, 200.00, 200.00, 'C');
INSERT INTO T0210100 (DocEntry, ObjType, ObjName, NumCa, NumDesc, DocNum, DocSNum, DocIndex, DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Maker, MakerID, MakeDate, Ratifier, RatifierID, ApproveDate, Checker, CheckerID, CheckerDate)
VALUES (8, 2101, '记账凭证', 1, '记', '0008', '记-0008', 8, '2026-12-22', '2026-12-22', 12, 'CG', '草稿', 0, 0, 0, 'N', 'RMB', 1, 3500.00, 3500.00, '支付广告费', 'Administrator', 'Administrator', '2026-12-22', NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (8, 1, 1, '支付广告费', 15, '6601', '销售费用', '6601 销售费用', 'D', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', 3500.00, NULL, 3500.00, NULL, 3500.00, 'D');
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (8, 2, 2, '支付广告费', 3, '100201', '工商银行', '100201 银行存款 - 工商银行', 'D', 0, 1, 1, 1, 'RMB', 1, 2, ',0.00', NULL, 3500.00, NULL, 3500.00, 3500.00, 'C');
INSERT INTO T0210100 (DocEntry, ObjType, ObjName, NumCa, NumDesc, DocNum, DocSNum, DocIndex, DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Maker, MakerID, MakeDate, Ratifier, RatifierID, ApproveDate, Checker, CheckerID, CheckerDate)
VALUES (9, 2101, '记账凭证', 1, '记', '0009', '记-0009', 9, '2026-12-28', '2026-12-28', 12, 'CG', '草稿', 0, 0, 0, 'N', 'RMB', 1, 15600.00, 15600.00, '计提十二月工资', 'Administrator', 'Administrator', '2026-12-28', NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (9, 1, 1, '计提十二月工资', 16, '6602', '管理费用', '6602 管理费用', 'D', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', 15600.00, NULL, 15600.00, NULL, 15600.00, 'D');
INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC)
VALUES (9, 2, 2, '计提十二月工资', 8, '2211', '应付职工薪酬', '2211 应付职工薪酬', 'C', 0, 0, 0, 0, 'RMB', 1, 2, ',0.00', NULL, 15600.00, NULL, 15600.00, 15600.00, 'C');

-- December's numbering of the word goes on after the last voucher.
INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (2101, 1, '202612', 10);

-- The months of 2027 and 2028 beside the set's year 2026, so that documents
-- dated in the next two years find their period.
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (13, 2027, 1, '2027-01', '2027年第1期', '2027-01-01', '2027-01-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (14, 2027, 2, '2027-02', '2027年第2期', '2027-02-01', '2027-02-28', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (15, 2027, 3, '2027-03', '2027年第3期', '2027-03-01', '2027-03-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (16, 2027, 4, '2027-04', '2027年第4期', '2027-04-01', '2027-04-30', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (17, 2027, 5, '2027-05', '2027年第5期', '2027-05-01', '2027-05-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (18, 2027, 6, '2027-06', '2027年第6期', '2027-06-01', '2027-06-30', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (19, 2027, 7, '2027-07', '2027年第7期', '2027-07-01', '2027-07-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (20, 2027, 8, '2027-08', '2027年第8期', '2027-08-01', '2027-08-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (21, 2027, 9, '2027-09', '2027年第9期', '2027-09-01', '2027-09-30', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (22, 2027, 10, '2027-10', '2027年第10期', '2027-10-01', '2027-10-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (23, 2027, 11, '2027-11', '2027年第11期', '2027-11-01', '2027-11-30', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (24, 2027, 12, '2027-12', '2027年第12期', '2027-12-01', '2027-12-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (25, 2028, 1, '2028-01', '2028年第1期', '2028-01-01', '2028-01-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (26, 2028, 2, '2028-02', '2028年第2期', '2028-02-01', '2028-02-29', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (27, 2028, 3, '2028-03', '2028年第3期', '2028-03-01', '2028-03-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (28, 2028, 4, '2028-04', '2028年第4期', '2028-04-01', '2028-04-30', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (29, 2028, 5, '2028-05', '2028年第5期', '2028-05-01', '2028-05-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (30, 2028, 6, '2028-06', '2028年第6期', '2028-06-01', '2028-06-30', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (31, 2028, 7, '2028-07', '2028年第7期', '2028-07-01', '2028-07-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (32, 2028, 8, '2028-08', '2028年第8期', '2028-08-01', '2028-08-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (33, 2028, 9, '2028-09', '2028年第9期', '2028-09-01', '2028-09-30', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (34, 2028, 10, '2028-10', '2028年第10期', '2028-10-01', '2028-10-31', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (35, 2028, 11, '2028-11', '2028年第11期', '2028-11-01', '2028-11-30', 'Y', 'N');
INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked)
VALUES (36, 2028, 12, '2028-12', '2028年第12期', '2028-12-01', '2028-12-31', 'Y', 'N');
