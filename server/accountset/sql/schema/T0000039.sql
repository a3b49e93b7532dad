-- Named lock rows. A take that must not run in two sessions at once (the
-- voucher DocIndex and the posting run PostID) first runs a no-op UPDATE of
-- its row, which holds the row (PostgreSQL) or the file's write lock
-- (SQLite) until the transaction ends; see server/core/LockRows.h.
CREATE TABLE T0000039 (
    LockName nvarchar(30) NOT NULL PRIMARY KEY,
    Remark nvarchar(100) NULL
);
