-- Module definitions of the definition-driven lists and month reports: the
-- provider a module shows, its titles, conditions and orders. A list module
-- finds its row by (ModuleNo, ProviderName); a month report by ModuleNo and
-- SourceProvider, a row naming its source winning over the module's row
-- without one. FixWhere, DefWhere, OrderBY and InnerOrderBY are condition
-- texts of system data, set up by those who set the system up.
CREATE TABLE T0000112 (
    ModuleNo nvarchar(20) NOT NULL,
    ProviderName nvarchar(60) NOT NULL,
    SourceProvider nvarchar(60) NULL,
    ObjType int NULL,
    TitleCaption nvarchar(100) NULL,
    TitleEx nvarchar(100) NULL,
    DefWhere nvarchar(max) NULL,
    FixWhere nvarchar(max) NULL,
    OrderBY nvarchar(400) NULL,
    InnerOrderBY nvarchar(400) NULL,
    FindDataObject nvarchar(60) NULL
);
CREATE UNIQUE INDEX IX_T0000112_Provider ON T0000112 (ModuleNo, ProviderName);
CREATE INDEX IX_T0000112_Source ON T0000112 (ModuleNo, SourceProvider);
