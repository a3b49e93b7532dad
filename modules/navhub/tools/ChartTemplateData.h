#pragma once
// The chart-of-accounts templates of the system database, built from the
// chart lists in ChartTemplateData.cpp: per template its accounts and
// account types as data packets (the rows of T0102010 and T0102011 with
// their field names, the accounts with AcctTypeCode besides), its
// statement templates, and the SQL
// data source that stores them as rows of the system T0102010
// (modules/navhub/sql/sysdb/data/T0102010_charts.sql, written by the tool
// navhub_chartdata; a test keeps the file equal to what the lists give).

#include <QList>
#include <QString>

namespace ChartTemplateData {

struct Template {
    QString code;          // AcctTempCode
    QString description;   // AcctTempDesc
    QString accounts;      // AcctXMLData: the accounts' data packet (XML text)
    QString types;         // AcctTypeXMLData: the account types' data packet
    // The statement templates the chart brings (a balance sheet and a
    // profit statement after the public standard layout) as the rows of
    // T0200096 to T0200099 (the columns of the same names); the account
    // formula rows name their accounts by code (ItemAcctCode), the
    // wizard's chart rebuild links them to the new chart's ids.
    QString statements, statementItems, statementAccounts, statementSums;
    // The standard cash-flow categories and items (check-item type 0) as
    // the rows of T0102053 and T0102055; the rebuild replaces the set's
    // type-0 rows with them. Their ids keep clear of the ids a set hands
    // out for categories and items of other types.
    QString cashFlowClasses, cashFlowItems;
};

// The templates, in code order.
QList<Template> Templates();

// The data source text: a comment, then one INSERT per template.
QString DataSource();

// Where the data source lives, below the source tree's root.
inline constexpr const char* DataSourcePath = "modules/navhub/sql/sysdb/data/T0102010_charts.sql";

} // namespace ChartTemplateData
