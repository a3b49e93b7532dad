-- The version of the balance rows the opening balance entry shows, one
-- row (DefID 1). The account set's triggers on T0211007 and T0100000 set
-- Changed with every insert, update or delete of a balance row of the GL
-- start period or an earlier one (of any period while there is no start
-- period) and with every change of the start period; an entry's save whose
-- rows it found as loaded raises Version and clears Changed. An entry
-- whose load read Version v (not Changed) saves without comparing the rows
-- one by one while the row is still v and not Changed. No other writer; not
-- in a backup. StartPeriodID is T0100000's GLStartPeriodID as the triggers
-- compare with it, copied by the T0100000 triggers (NULL: no start period).
-- Empty where the set has no such triggers (PostgreSQL), and the entry
-- then compares the rows.
CREATE TABLE T0211019 (
    DefID int NOT NULL PRIMARY KEY,
    Version bigint NOT NULL,
    Changed int NOT NULL DEFAULT 1,
    StartPeriodID int NULL
);
