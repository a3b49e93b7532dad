#pragma once
// The command-line front of account-set administration:
//   tallyhost --account-set list
//   tallyhost --account-set create --code CODE --desc TEXT [--name DBNAME]
//             [--type SQLITE|PGSQL] [--server HOST] [--user ROLE] [--password-stdin]
//             [--restore FILE]
//   tallyhost --account-set backup --name DBNAME --level init|base|full [--file FILE]
//   tallyhost --account-set register --code CODE --desc TEXT --name DBNAME
//             [--type SQLITE|PGSQL] [--server HOST] [--user ROLE] [--password-stdin]
//   tallyhost --account-set configure --name DBNAME [--code CODE] [--desc TEXT]
//             [--type ...] [--server HOST] [--user ROLE | --system-login] [--password-stdin]
//   tallyhost --account-set test|freeze|unfreeze|unregister|upgrade --name DBNAME
//   tallyhost --account-set delete --name DBNAME --yes
//   tallyhost --account-set save-config [FILE] | load-config FILE
//   tallyhost --account-set recreate-routines|scripts|stored-data|templates ...
//             (the design-mode tools, see DesignCommand.h)
// Exit codes: 0 done, 1 the operation failed, 2 wrong arguments. Messages
// are printed in Chinese; a password is only ever read from standard input.

#include <QStringList>

class QTextStream;

bool IsAccountSetCommand(const QStringList& arguments);
int RunAccountSetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
