-- Item groups (T0101010.MCa): the group's id MCa, its name MCaDesc and the
-- posting-account set of its items (PartAcctID, T0102029) when they are
-- posted by group (item AcctCase "G"); MCaSort orders the groups.
CREATE TABLE T0101000 (
    MCa int NOT NULL PRIMARY KEY,
    MCaDesc nvarchar(50) NULL,
    PartAcctID int NULL,
    Remark nvarchar(200) NULL,
    MCaSort int NULL
);
