-- Industries: code (unique, the key), description; InduCa marks a heading row.
CREATE TABLE T0100007 (
    InduCode nvarchar(20) NOT NULL PRIMARY KEY,
    InduDesc nvarchar(100) NULL,
    InduCa bit NOT NULL DEFAULT 0
);
