-- The fixed item types of the auxiliary-item books: the members of the
-- check-item format ("S", "C", "D", "E", "W", "P", "OG", "SO", "PO"), the
-- project ("PJ") and the statistical types read through a member's master
-- data ("SYS:" codes); PItemType names the member whose mark (":Y" in an
-- account's ACItemFormat) a statistical type needs. ID orders the list.
CREATE TABLE T0102058 (
    ID int NOT NULL PRIMARY KEY,
    ItemType nvarchar(32) NOT NULL,
    ItemTypeDesc nvarchar(32) NULL,
    PItemType nvarchar(32) NULL
);
CREATE UNIQUE INDEX IX_T0102058_ItemType ON T0102058 (ItemType);
