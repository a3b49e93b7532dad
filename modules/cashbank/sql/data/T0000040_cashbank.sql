-- Entity classes of the cashier's accounts and lines: each id is the
-- greatest id of its table plus 1 (10000 in an empty table). The journal
-- and the statement lines count apart, so their ids may coincide.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'T0211001', 'T0211001', 'CAccountID', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'BankJournalID', 'T0211400', 'JournalID', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'BankRecordID', 'T0211500', 'JournalID', 1, 0);
-- Banks and bank accounts (the finance set-up's lists, read by the bank
-- look-ups): the greatest id plus 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'BankID', 'T0100051', 'BankID', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'BankAcctID', 'T0100052', 'BankAcctID', 1, 0);
-- Cashier closings of the journal side: the greatest id plus 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'T0211002', 'T0211002', 'CBalanceID', 1, 0);
-- The cash journal and the running ledger count apart, as the bank lines;
-- the closings of the second side count on their own.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'JournalID', 'T0211200', 'JournalID', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'CashWasteBookID', 'T0211300', 'JournalID', 1, 0);
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'T0211004', 'T0211004', 'CBalanceID', 1, 0);
-- Bank reconciliation groups: the greatest id plus 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'CollateID', 'T0211600', 'CollateID', 1, 0);
-- Stored collation rows of the journal against the ledger: the greatest id plus 1.
INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'T0211700', 'T0211700', 'CBalanceID', 1, 0);
