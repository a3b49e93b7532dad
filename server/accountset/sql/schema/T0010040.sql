-- Default-value sets a user points to (T0010010.DefValues); set 1 is built
-- in.
CREATE TABLE T0010040 (
    DefValues int NOT NULL PRIMARY KEY,
    DefVDesc nvarchar(50) NOT NULL,
    Remark nvarchar(200) NULL
);
