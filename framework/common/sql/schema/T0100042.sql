-- Delivery methods: id, description, remark.
CREATE TABLE T0100042 (
    TrnspCode int NOT NULL PRIMARY KEY,
    TrnspDesc nvarchar(100) NULL,
    Remark nvarchar(200) NULL
);
