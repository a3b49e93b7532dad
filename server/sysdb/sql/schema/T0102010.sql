-- Chart-of-accounts templates: the accounts, account types, report
-- templates and cash-flow items of a template, each the text of a data packet.
CREATE TABLE T0102010 (
    AcctTempCode nvarchar(20) NOT NULL PRIMARY KEY,
    AcctTempDesc nvarchar(100) NULL,
    AcctXMLData nvarchar(max) NULL,
    AcctTypeXMLData nvarchar(max) NULL,
    ReportXMLData nvarchar(max) NULL,
    T0200096 nvarchar(max) NULL,
    T0200097 nvarchar(max) NULL,
    T0200098 nvarchar(max) NULL,
    T0200099 nvarchar(max) NULL,
    T0102053 nvarchar(max) NULL,
    T0102055 nvarchar(max) NULL
);
