#pragma once
// Keeps an installed system database up with the template the program
// ships. Each build stamps its template (SystemData::TemplateStampTable);
// when the installed database carries another stamp (or none), it is
// refreshed from the template in one transaction:
//
// - program-owned tables (rows only from the system data sources: the
//   provider definitions, the account-set scripts, ...) become equal to the
//   template's: definition, indexes and rows;
// - shared tables (template rows that the running system edits and adds
//   to: modules, module tree, control-centre mappings, ...) get the
//   template's columns and indexes they lack and the template's rows whose
//   key they lack; their own rows are kept as they are;
// - installation-owned tables (the account-set list) and tables the
//   template does not know get only the columns they lack.
//
// The old file is copied to "<database>.bak" (the last one kept) before the
// transaction. A failure rolls the whole refresh back: the old database is
// left whole, its stamp unchanged, so the next start tries again.

#include <QString>
#include <QStringList>
#include <optional>

namespace SystemDbRefresh {

enum class Ownership { Program, Shared, Installation };

struct TableClass {
    Ownership ownership = Ownership::Installation;
    QStringList keys;   // Shared: the columns a template row is matched by
};

// The class of a table of the system database; nullopt for a table this
// list does not know (treated as installation-owned).
std::optional<TableClass> Classify(const QString& table);

enum class Outcome { UpToDate, Refreshed, Failed };

struct Result {
    Outcome outcome = Outcome::UpToDate;
    QString message;     // Failed: why (Chinese, with the database's text)
    QStringList notes;   // Refreshed: columns or rows that were left out
};

// Refreshes the SQLite system database at databasePath from the template
// at templatePath when their stamps differ. Never throws: a failure is
// the Failed result, with the database as it was.
Result RefreshIfOutdated(const QString& databasePath, const QString& templatePath);

// The backup beside the database: databasePath + ".bak".
QString BackupPath(const QString& databasePath);

} // namespace SystemDbRefresh
