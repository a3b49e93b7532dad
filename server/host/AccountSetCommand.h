#pragma once
// The command-line front of account-set administration:
//   tallyhost --account-set list
//   tallyhost --account-set create --code CODE --desc TEXT [--name DBNAME]
//             [--type SQLITE|PGSQL] [--server HOST] [--user ROLE] [--password-stdin]
//             [--restore FILE]
//   tallyhost --account-set backup --name DBNAME --level init|base|full [--file FILE]
// Exit codes: 0 done, 1 the operation failed, 2 wrong arguments. Messages
// are printed in Chinese; a password is only ever read from standard input.

#include <QStringList>

class QTextStream;

bool IsAccountSetCommand(const QStringList& arguments);
int RunAccountSetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
