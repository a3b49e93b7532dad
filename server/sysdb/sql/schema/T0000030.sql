-- Linked providers: the access filter of DataProvider also narrows ToDataProvider.
CREATE TABLE T0000030 (
    DataProvider nvarchar(60) NOT NULL,
    ToDataProvider nvarchar(60) NOT NULL
);
CREATE UNIQUE INDEX IX_T0000030 ON T0000030 (DataProvider, ToDataProvider);
