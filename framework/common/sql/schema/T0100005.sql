-- Enterprise kinds: code (unique, the key), description; EKindCa marks a
-- heading row that partners do not take.
CREATE TABLE T0100005 (
    EKindCode nvarchar(20) NOT NULL PRIMARY KEY,
    EKindDesc nvarchar(100) NULL,
    EKindCa bit NOT NULL DEFAULT 0
);
