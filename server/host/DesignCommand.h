#pragma once
// The command-line front of the design-mode tools, on the server's system
// database and a reference account set:
//   tallyhost --account-set recreate-routines --name DBNAME [--strip-encryption]
//   tallyhost --account-set scripts --name DBNAME
//   tallyhost --account-set stored-data --name DBNAME --kind DATAID --level init|base|full
//   tallyhost --account-set templates --name DBNAME
//             --what accounts|reports|cashflow|t0000050|keycolumns [--template CODE]
//             (--template for accounts, reports and cashflow)
//   tallyhost --providers list [--filter TEXT] [--sql] [--init]
//   tallyhost --providers show SYSTAG_SQLTAG
//   tallyhost --providers save FILE
//   tallyhost --providers delete SYSTAG_SQLTAG --yes
// "show" prints a definition in the provider source format; "save" reads
// one file of that format (named SYSTAG_SQLTAG.sql) and stores it with its
// update tables, replacing the stored definition of that key, whose columns
// the format does not carry are kept.
// Exit codes: 0 done, 1 the operation failed, 2 wrong arguments.

#include <QString>
#include <QStringList>

class QTextStream;

// True for "--account-set" with one of the operations above.
bool IsDesignAccountSetCommand(const QStringList& arguments);
int RunDesignAccountSetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

bool IsProvidersCommand(const QStringList& arguments);
int RunProvidersCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The lines of the usage text for these operations.
QString DesignCommandUsage();
