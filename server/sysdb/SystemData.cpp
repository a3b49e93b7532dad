/*
 * Turns SQL source files (schema, data and provider files) into checked SourceFile records and
 * writes those into SQLite template databases or script files. ReadSource places one file by its
 * path, expands its column sets and fragments, parses the result and keeps the statement texts
 * with their line numbers. ReadSources does this for a list, sorts the records and checks them
 * against each other, so the later steps can take names and tables as resolved. BuildTemplate then
 * runs the statements of one database and, for the system database, adds the provider rows, the
 * account-set scripts and a content stamp. Errors in a source are thrown through Fail as
 * "path:line: what".
 */
#include "server/sysdb/SystemData.h"

#include "platform/core/Errors.h"
#include "platform/core/InstallLayout.h"
#include "platform/core/Variant.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"
#include "platform/sql/SqlSplitter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <algorithm>

namespace SystemData {

using platform::FormatError;
using platform::SqlError;
using platform::Variant;
namespace sql = platform::sql;
namespace ast = platform::sql::ast;

namespace {

// Does not return, which is why callers such as ReadFlag can end with it and give no value after
// it.
[[noreturn]] void Fail(const QString& path, int line, const QString& what)
{
    // The message text goes in with the last arg(), so a percent sign in quoted SQL is not taken
    // for a place marker.
    throw FormatError(QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(what));
}

int LineAt(QStringView text, int offset)
{
    return int(text.left(offset).count(u'\n')) + 1;
}

// The name of an identifier token without its brackets or quotes.
QString Unquote(QStringView name)
{
    // The size test comes first because front() and back() need a character, and because a single
    // quote mark must not count as both its own opening and closing.
    if (name.size() >= 2 && ((name.front() == u'[' && name.back() == u']') || (name.front() == u'"' && name.back() == u'"')))
        name = name.mid(1, name.size() - 2);
    return name.toString();
}

// One parsed source. texts and lines run parallel to batch->statements, and the statements hold
// token indexes into the batch, so the batch must be kept as long as a statement is looked at.
struct Parsed {
    std::unique_ptr<ast::Batch> batch;
    QStringList texts;
    QList<int> lines;
};

// Parses the SQL of a source; the rewriter's syntax error becomes "path:line: ...".
// lineMap: the file's line of each line of text (1-based, index line - 1)
// when text is an expansion of the file.
Parsed ParseSql(const QString& path, const QString& text, const QList<int>& lineMap = {})
{
    const auto fileLine = [&lineMap](int line) { return line >= 1 && line <= lineMap.size() ? lineMap[line - 1] : line; };
    // Matches the position the rewriter writes into its message. It is cut out below because it
    // counts lines of the expanded text, while the "path:line:" prefix gives the file's line.
    static const QRegularExpression position(QStringLiteral(" at line (\\d+), column \\d+"));
    Parsed result;
    try {
        result.batch = sql::SqlRewriter(sql::Backend::SQLite).Parse(text);
    } catch (const SqlError& e) {
        const QRegularExpressionMatch m = position.match(e.Message());
        QString what = e.Message();
        // A message without a position is reported at the first line.
        int line = 1;
        if (m.hasMatch()) {
            line = m.captured(1).toInt();
            what.remove(m.capturedStart(), m.capturedLength());
        }
        Fail(path, fileLine(line), what);
    }
    for (const ast::Stmt* st : result.batch->statements) {
        // first is the index of the statement's first token and end the index after its last, so
        // the text is cut from the start of one to the end of the other. Spacing and comments
        // inside the statement are kept, those before its first token are not.
        const int from = result.batch->tokens[st->first].pos;
        const int to = result.batch->tokens[st->end - 1].End();
        result.texts.append(text.mid(from, to - from));
        result.lines.append(fileLine(LineAt(text, from)));
    }
    return result;
}

// ---- column sets (docs/server.md, "Column sets of table shapes")

struct SetColumn {
    QString name;
    QString definition;   // the column's text without its comma and comment
    QStringList tags;     // "-- only: a b"; empty: in every table of the set
};

// Reads a column set: one column a line ("Name definition," with an
// optional trailing "-- only: tag ..."), blank and "--" lines between.
QList<SetColumn> ReadColumnSet(const QString& root, const QString& setPath, const QString& usedBy, int usedAt)
{
    // The file must lie directly in sql/columns: "server/sql/columns/a.sql" matches,
    // "sql/columns/x/a.sql" does not.
    static const QRegularExpression place(QStringLiteral("(^|/)sql/columns/[^/]+\\.sql$"));
    // A wrong path or an unreadable file is reported at the line that uses the set; a malformed
    // line further down is reported in the set file itself.
    if (!place.match(setPath).hasMatch())
        Fail(usedBy, usedAt, QStringLiteral("a column set lives in sql/columns/ and ends in .sql: %1").arg(setPath));
    QFile file(QDir(root).filePath(setPath));
    if (!file.open(QIODevice::ReadOnly))
        Fail(usedBy, usedAt, QStringLiteral("cannot read the column set %1: %2").arg(setPath, file.errorString()));
    // The definition is matched lazily up to an optional final comma and comment, so commas inside
    // it survive. "Qty DECIMAL(18,4), -- only: a b" gives the name Qty, the definition
    // "DECIMAL(18,4)" and, as group 4, " only: a b".
    static const QRegularExpression column(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s+(.*?)\\s*,?\\s*(--(.*))?$"));
    static const QRegularExpression only(QStringLiteral("^\\s*only:(.*)$"));
    QList<SetColumn> columns;
    const QStringList lines = QString::fromUtf8(file.readAll()).remove(u'\r').split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u"--"))
            continue;
        const QRegularExpressionMatch m = column.match(lines[i]);
        // The pattern also matches a name followed by nothing but a blank and a comma or a
        // comment, so an empty definition has to be refused separately.
        if (!m.hasMatch() || m.captured(2).isEmpty())
            Fail(setPath, i + 1, QStringLiteral("a column set line is \"Name definition,\" with an optional \"-- only: tag ...\""));
        SetColumn c{m.captured(1), m.captured(2), {}};
        // A trailing comment that does not begin with "only:" is ignored and leaves the column
        // without tags, which puts it in every table of the set.
        if (const QRegularExpressionMatch tags = only.match(m.captured(4)); tags.hasMatch()) {
            c.tags = tags.captured(1).split(u' ', Qt::SkipEmptyParts);
            if (c.tags.isEmpty())
                Fail(setPath, i + 1, QStringLiteral("\"only:\" names at least one tag"));
        }
        columns.append(c);
    }
    return columns;
}

// The columns of the set that a table naming the tags takes (those without
// tags and those with one of the tags), in the set's order.
QList<SetColumn> TakeColumns(const QList<SetColumn>& set, const QString& setPath, const QStringList& tags,
                             const QString& path, int at)
{
    // Each tag asked for must occur in the set. Otherwise a misspelt tag would silently leave its
    // columns out of the table.
    for (const QString& tag : tags) {
        if (std::none_of(set.begin(), set.end(), [&](const SetColumn& c) { return c.tags.contains(tag); }))
            Fail(path, at, QStringLiteral("no column of %1 has the tag %2").arg(setPath, tag));
    }
    QList<SetColumn> taken;
    QSet<QString> names;
    for (const SetColumn& c : set) {
        // A column with tags is taken when one of them is asked for; it need not have them all.
        if (!c.tags.isEmpty() && std::none_of(c.tags.begin(), c.tags.end(), [&](const QString& t) { return tags.contains(t); }))
            continue;
        // Two variants of a column under different tags can be in one set, but not in one table.
        // With Price tagged a and Price tagged b, the tag a alone takes the first, while "a b"
        // fails here.
        if (names.contains(c.name))
            Fail(path, at, QStringLiteral("the tags take column %1 of %2 twice").arg(c.name, setPath));
        names.insert(c.name);
        taken.append(c);
    }
    return taken;
}

// Expands every "-- columns: <set> [tag ...]" line of a schema file, with
// the "-- with: <Column> <definition>" lines right after it, into the set's
// columns: those without tags and those with a tag the line names, in the
// set's order, each with the definition the table gives it. lineMap gets
// the file's line of each line of the result.
QString ExpandColumnSets(const QString& root, const QString& path, const QString& text, QList<int>& lineMap)
{
    static const QRegularExpression use(QStringLiteral("^\\s*--\\s*columns:\\s*(.*)$"));
    static const QRegularExpression with(QStringLiteral("^\\s*--\\s*with:\\s*([A-Za-z_][A-Za-z0-9_]*)\\s+(.*?)\\s*,?\\s*$"));
    const QStringList lines = text.split(u'\n');
    QStringList out;
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = use.match(lines[i]);
        if (!m.hasMatch()) {
            // The "with:" lines that belong to a "columns:" line are consumed further down, so one
            // met here has no set. As it is also an SQL comment, it would otherwise be passed over
            // without effect.
            if (with.match(lines[i]).hasMatch())
                Fail(path, i + 1, QStringLiteral("a \"with:\" line stands right after its \"columns:\" line"));
            out.append(lines[i]);
            lineMap.append(i + 1);
            continue;
        }
        const int at = i + 1;
        const QStringList words = m.captured(1).split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            Fail(path, at, QStringLiteral("a columns line names a column set: \"-- columns: <path> [tag ...]\""));
        // The first word is the set's path, the remaining ones are tags.
        const QList<SetColumn> taken =
            TakeColumns(ReadColumnSet(root, words.front(), path, at), words.front(), words.mid(1), path, at);
        QHash<QString, QPair<QString, int>> given;   // column -> definition, line
        // Looks one line ahead and moves i only past lines that are "with:" lines, so the outer
        // loop goes on with the first line that is not one.
        while (i + 1 < lines.size()) {
            const QRegularExpressionMatch w = with.match(lines[i + 1]);
            if (!w.hasMatch())
                break;
            ++i;
            if (given.contains(w.captured(1)))
                Fail(path, i + 1, QStringLiteral("column %1 is given twice").arg(w.captured(1)));
            // The line number is kept with the definition so that a column missing from the set
            // can be reported where it was written.
            given.insert(w.captured(1), {w.captured(2), i + 1});
        }
        QStringList names;
        for (const SetColumn& c : taken) {
            names.append(c.name);
            // The table's own definition from a "with:" line wins; without one, the set's
            // definition is used. The column keeps the place it has in the set either way.
            out.append(QStringLiteral("    ") + c.name + u' ' + given.value(c.name, {c.definition, 0}).first + u',');
            // All lines made from the set point back to the "columns:" line, since they have no
            // line of their own in the file.
            lineMap.append(at);
        }
        // A "with:" line for a column the table does not take would have no effect, so it is an
        // error. The hash has no fixed order, so with several such lines it is not settled which
        // one is reported.
        for (auto g = given.cbegin(); g != given.cend(); ++g) {
            if (!names.contains(g.key()))
                Fail(path, g.value().second, QStringLiteral("column %1 is not among the columns of %2").arg(g.key(), words.front()));
        }
        // The list's last column takes no comma.
        bool last = true;
        // Looks for the next line that holds SQL. If it starts with ")" the column list ends here
        // and the comma has to go; if it is a further column or constraint the comma stays. With
        // nothing following, the list counts as ended.
        for (int k = i + 1; k < lines.size(); ++k) {
            const QString rest = lines[k].trimmed();
            if (rest.isEmpty() || rest.startsWith(u"--"))
                continue;
            last = rest.startsWith(u')');
            break;
        }
        // When the tags took no column, the last line of out is not one of the set's, or out is
        // empty, so nothing may be chopped.
        if (last && !names.isEmpty())
            out.last().chop(1);
    }
    return out.join(u'\n');
}

// Expands every "{columns: <set> [tag ...] [without <Column> ...]}" of a
// provider source into the names of the columns a table naming the tags
// takes, without those named after "without": "A,B" in the header lines,
// "A, B" in the SQL; "{columns L.: ...}" puts "L." before every name.
QString ExpandColumnNames(const QString& root, const QString& path, const QString& text)
{
    // Group 1 is the optional prefix with its dot, group 2 the path and the words after it. If the
    // columns taken are A, B and C, "{columns L.: <path> without B}" becomes "L.A, L.C" in the
    // SQL.
    static const QRegularExpression use(QStringLiteral("\\{columns\\s*([A-Za-z_][A-Za-z0-9_]*\\.)?:([^{}]*)\\}"));
    QStringList lines = text.split(u'\n');
    bool header = true;
    for (int i = 0; i < lines.size(); ++i) {
        QString& line = lines[i];
        // Once a line that does not start with "--" is met, header stays false, so a comment
        // further down in the SQL gets the spaced form.
        header = header && line.trimmed().startsWith(u"--");
        QRegularExpressionMatch m;
        // The line is searched again from its start after each replacement, because the
        // replacement moves the positions. This ends because the names put in hold no braces.
        while ((m = use.match(line)).hasMatch()) {
            QStringList words = m.captured(2).split(u' ', Qt::SkipEmptyParts);
            if (words.isEmpty())
                Fail(path, i + 1, QStringLiteral("\"{columns: <path> [tag ...] [without <Column> ...]}\" names a column set"));
            // The words before "without" are the path and the tags, the words after it are columns
            // to leave out. The second part is copied before words is cut short.
            const qsizetype cut = words.indexOf(QStringLiteral("without"));
            const QStringList without = cut < 0 ? QStringList() : words.mid(cut + 1);
            if (cut >= 0)
                words = words.mid(0, cut);
            const QList<SetColumn> taken =
                TakeColumns(ReadColumnSet(root, words.front(), path, i + 1), words.front(), words.mid(1), path, i + 1);
            QStringList names;
            for (const SetColumn& c : taken) {
                if (!without.contains(c.name))
                    names.append(m.captured(1) + c.name);
            }
            // A name after "without" must be one of the columns taken, so a column renamed in the
            // set cannot slip back into the list unnoticed.
            for (const QString& name : without) {
                if (std::none_of(taken.begin(), taken.end(), [&](const SetColumn& c) { return c.name == name; }))
                    Fail(path, i + 1, QStringLiteral("column %1 is not among the columns of %2").arg(name, words.front()));
            }
            line.replace(m.capturedStart(), m.capturedLength(), names.join(header ? QStringLiteral(",") : QStringLiteral(", ")));
        }
    }
    return lines.join(u'\n');
}

// Puts the text of every "{sql: <fragment>}" of a provider source in its
// place: the fragment file (in sql/fragments/, ending in .sql) as it stands,
// without its leading "--" lines (what the fragment is for) and its final
// line break. Twin providers that read the same columns and joins from
// other tables keep them in one fragment; the stored SQL is the same as if
// each file spelled them out.
// Expands every "{sql: <path> [Name=Value ...]}" of a provider source into
// the fragment's text without its leading comment lines, each "${Name}" in
// it replaced by the value the use gives: twins share one fragment and name
// their tables, kinds and column-set tags. Every placeholder must be given
// and every value used; a value holds no blank or brace.
QString ExpandSqlFragments(const QString& root, const QString& path, const QString& text)
{
    static const QRegularExpression use(QStringLiteral("\\{sql:([^{}]*)\\}"));
    static const QRegularExpression place(QStringLiteral("(^|/)sql/fragments/[^/]+\\.sql$"));
    static const QRegularExpression placeholder(QStringLiteral("\\$\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    // The value is everything after the first "=", at least one character long. It cannot hold a
    // blank, because the words were split at blanks before this match.
    static const QRegularExpression given(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)=([^{}]+)$"));
    QStringList lines = text.split(u'\n');
    QStringList out;
    for (int i = 0; i < lines.size(); ++i) {
        QString& line = lines[i];
        QRegularExpressionMatch m;
        while ((m = use.match(line)).hasMatch()) {
            const QStringList words = m.captured(1).split(u' ', Qt::SkipEmptyParts);
            // A use without words gives an empty path, which then fails the folder test with the
            // same message as a wrong path.
            const QString fragment = words.isEmpty() ? QString() : words.front();
            if (!place.match(fragment).hasMatch())
                Fail(path, i + 1, QStringLiteral("\"{sql: <path> [Name=Value ...]}\" names a fragment in sql/fragments/ ending in .sql: %1").arg(fragment));
            QHash<QString, QString> values;
            for (const QString& word : words.mid(1)) {
                const QRegularExpressionMatch g = given.match(word);
                if (!g.hasMatch())
                    Fail(path, i + 1, QStringLiteral("a fragment's value is given as Name=Value: %1").arg(word));
                if (values.contains(g.captured(1)))
                    Fail(path, i + 1, QStringLiteral("the value %1 is given twice").arg(g.captured(1)));
                values.insert(g.captured(1), g.captured(2));
            }
            QFile file(QDir(root).filePath(fragment));
            if (!file.open(QIODevice::ReadOnly))
                Fail(path, i + 1, QStringLiteral("cannot read the fragment %1: %2").arg(fragment, file.errorString()));
            QStringList body = QString::fromUtf8(file.readAll()).remove(u'\r').split(u'\n');
            // Removes comment lines up to the first line of another kind; a blank line ends the
            // removal, and comments after it stay in the text.
            while (!body.isEmpty() && body.front().trimmed().startsWith(u"--"))
                body.removeFirst();
            // Takes off the empty lines at the end, so that text after the closing brace of the
            // use follows directly on the fragment's last line.
            while (!body.isEmpty() && body.back().isEmpty())
                body.removeLast();
            QString taken = body.join(u'\n');
            // Nesting is refused because the outer loop searches the line again after putting the
            // text in: a fragment that takes itself would be expanded without end.
            if (use.match(taken).hasMatch())
                Fail(fragment, 1, QStringLiteral("a fragment does not take another fragment"));
            QSet<QString> used;
            QRegularExpressionMatch p;
            // Replaces one placeholder at a time until none is left, so a name may stand in the
            // fragment several times. With Table=T1, "FROM ${Table} WHERE ${Table}.ID = 1" becomes
            // "FROM T1 WHERE T1.ID = 1".
            while ((p = placeholder.match(taken)).hasMatch()) {
                const QString name = p.captured(1);
                if (!values.contains(name))
                    Fail(path, i + 1, QStringLiteral("the fragment %1 needs the value %2").arg(fragment, name));
                used.insert(name);
                taken.replace(p.capturedStart(), p.capturedLength(), values.value(name));
            }
            // A value the fragment has no place for is most likely a misspelt name, so it is
            // refused and not ignored.
            for (auto v = values.cbegin(); v != values.cend(); ++v) {
                if (!used.contains(v.key()))
                    Fail(path, i + 1, QStringLiteral("the fragment %1 has no place for the value %2").arg(fragment, v.key()));
            }
            // The element may hold several lines after this. It stays one element of lines, so i +
            // 1 goes on counting the lines of the text as it was passed in.
            line.replace(m.capturedStart(), m.capturedLength(), taken);
        }
        out.append(line);
    }
    return out.join(u'\n');
}

// Takes the last token of the target, so a qualifier before the name is dropped, and removes its
// brackets or quotes.
QString TargetName(const ast::Batch& batch, const ast::Stmt& st)
{
    return Unquote(sql::TokenText(batch.text, batch.tokens[st.target.Last()]));
}

// Fills objects, statements and lines in parallel: entry 0 is the table, the entries after it are
// its indexes. ReadSources and WriteScripts tell table and index apart by that position alone.
void ReadSchema(SourceFile& source, const QString& root, const QString& text)
{
    QList<int> lineMap;
    const QString expanded = ExpandColumnSets(root, source.path, text, lineMap);
    const Parsed parsed = ParseSql(source.path, expanded, lineMap);
    const auto& statements = parsed.batch->statements;
    // A file with nothing but comments has no statements, and the parallel lists would then lack
    // their table entry.
    if (statements.empty())
        Fail(source.path, 1, QStringLiteral("a schema file holds one CREATE TABLE statement"));
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const ast::Stmt& st = *statements[i];
        const int line = parsed.lines[int(i)];
        // A temporary table would vanish with the connection that creates it, so it does not count
        // as the file's table.
        const bool table = st.kind == ast::StmtKind::CreateTable && !st.temporaryTarget;
        if (i == 0 && !table)
            Fail(source.path, line, QStringLiteral("a schema file begins with the CREATE TABLE statement of its table"));
        if (i > 0 && st.kind != ast::StmtKind::CreateIndex)
            Fail(source.path, line, QStringLiteral("only CREATE INDEX statements may follow the table"));
        const QString target = TargetName(*parsed.batch, st);
        // Holds for the indexes too: their target is the table they are on. The comparison ignores
        // case, so the file name may differ from the statement in case only.
        if (target.compare(source.name, Qt::CaseInsensitive) != 0)
            Fail(source.path, line, QStringLiteral("the statement is on table %1; this file is for table %2").arg(target, source.name));
        source.objects.append(i == 0 ? target : Unquote(sql::TokenText(parsed.batch->text, parsed.batch->tokens[st.indexName])));
    }
    source.statements = parsed.texts;
    source.lines = parsed.lines;
}

// Records the table of each INSERT in objects; whether that table exists can only be checked in
// ReadSources, when all schemas are known. A file without statements is accepted.
void ReadData(SourceFile& source, const QString& text)
{
    const Parsed parsed = ParseSql(source.path, text);
    for (std::size_t i = 0; i < parsed.batch->statements.size(); ++i) {
        if (parsed.batch->statements[i]->kind != ast::StmtKind::Insert)
            Fail(source.path, parsed.lines[int(i)], QStringLiteral("a data file holds INSERT statements only"));
        source.objects.append(TargetName(*parsed.batch, *parsed.batch->statements[i]));
    }
    source.statements = parsed.texts;
    source.lines = parsed.lines;
}

// Takes true and false in any case, or 1 and 0; an empty value is an error, not false.
bool ReadFlag(const QString& path, int line, const QString& key, const QString& value)
{
    if (value.compare(u"true", Qt::CaseInsensitive) == 0 || value == u"1")
        return true;
    if (value.compare(u"false", Qt::CaseInsensitive) == 0 || value == u"0")
        return false;
    Fail(path, line, QStringLiteral("%1 must be true or false, not \"%2\"").arg(key, value));
}

// Fails on text that is not a number and on a number too large for an int. Negative numbers pass,
// so a caller that needs a range has to check it.
int ReadInt(const QString& path, int line, const QString& key, const QString& value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok)
        Fail(path, line, QStringLiteral("%1 must be a whole number, not \"%2\"").arg(key, value));
    return n;
}

// Reads one "update" header value, for instance "TableName=T1 | UpdateMode=1 | KeyFieldList=ID".
// The entries may come in any order, and the line is kept for the checks that follow once the
// whole header or all sources are read.
UpdateTableDef ReadUpdate(const QString& path, int line, const QString& value)
{
    UpdateTableDef def;
    def.line = line;
    QSet<QString> seen;
    for (const QString& part : value.split(u'|')) {
        // Splits at the first "=", so a value may hold further ones. Without any, left(-1) gives
        // the whole part and the test on eq refuses it.
        const qsizetype eq = part.indexOf(u'=');
        const QString key = part.left(eq).trimmed();
        if (eq < 0 || key.isEmpty())
            Fail(path, line, QStringLiteral("update entries are Key=value, separated by \"|\": \"%1\"").arg(part.trimmed()));
        const QString v = part.mid(eq + 1).trimmed();
        if (seen.contains(key))
            Fail(path, line, QStringLiteral("%1 given twice").arg(key));
        seen.insert(key);
        if (key == u"TableName")
            def.TableName = v;
        else if (key == u"UpdateMode")
            def.UpdateMode = ReadInt(path, line, key, v);
        else if (key == u"UpdateFieldList")
            def.UpdateFieldList = v;
        else if (key == u"KeyFieldList")
            def.KeyFieldList = v;
        else
            Fail(path, line, QStringLiteral("unknown update entry \"%1\"").arg(key));
    }
    if (def.TableName.isEmpty())
        Fail(path, line, QStringLiteral("an update line needs TableName"));
    // Checked after the loop so that the value UpdateMode has when the entry is left out passes
    // through the same test.
    if (def.UpdateMode < 0 || def.UpdateMode > 2)
        Fail(path, line, QStringLiteral("UpdateMode must be 0, 1 or 2, not %1").arg(def.UpdateMode));
    return def;
}

// "-- rights:" value: object types or "column:<Field>", then "|" and
// "guarded" or "open"; "open" alone names no type; "group:<Field> | open"
// gives each session the rows of its own user group.
void ReadRights(ProviderDef& def, const QString& path, int line, const QString& value)
{
    static const QRegularExpression field(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    def.HasRights = true;
    def.rightsLine = line;
    const qsizetype bar = value.lastIndexOf(u'|');
    const QString types = bar < 0 ? QString() : value.left(bar).trimmed();
    // The reading mode is what follows the last "|", or the whole value when there is none.
    const QString reads = (bar < 0 ? value : value.mid(bar + 1)).trimmed();
    if (reads == u"guarded")
        def.GuardedReads = true;
    else if (reads != u"open")
        Fail(path, line, QStringLiteral("a rights line ends with \"guarded\" or \"open\", not \"%1\"").arg(reads));
    // "| open" is refused: whoever names no type leaves the bar out.
    if (bar >= 0 && types.isEmpty())
        Fail(path, line, QStringLiteral("a rights line names object types or a column before \"|\""));
    if (types.startsWith(u"group:")) {
        def.RightGroupColumn = types.mid(6).trimmed();
        if (!field.match(def.RightGroupColumn).hasMatch())
            Fail(path, line, QStringLiteral("\"%1\" is not a column name").arg(def.RightGroupColumn));
        if (def.GuardedReads)
            Fail(path, line, QStringLiteral("the rows of the session's group are read \"open\""));
    } else if (types.startsWith(u"column:")) {
        def.RightColumn = types.mid(7).trimmed();
        if (!field.match(def.RightColumn).hasMatch())
            Fail(path, line, QStringLiteral("\"%1\" is not a column name").arg(def.RightColumn));
    } else if (!types.isEmpty()) {
        for (const QString& part : types.split(u',')) {
            QString number = part.trimmed();
            const bool readOnly = number.startsWith(QLatin1String("read "));
            if (readOnly)
                number = number.mid(5).trimmed();
            bool ok = false;
            const int type = number.toInt(&ok);
            if (!ok || type <= 0)
                Fail(path, line, QStringLiteral("object types are positive whole numbers, not \"%1\"").arg(part.trimmed()));
            // Both lists are searched, so a type cannot be given once for writing and once for
            // reading only.
            if (def.RightTypes.contains(type) || def.ReadOnlyTypes.contains(type))
                Fail(path, line, QStringLiteral("object type %1 given twice").arg(type));
            (readOnly ? def.ReadOnlyTypes : def.RightTypes).append(type);
        }
        if (def.RightTypes.isEmpty())
            Fail(path, line, QStringLiteral("a rights line names a type it writes under, not only types that read"));
    }
    // Reached with "guarded" alone, where there is neither a type nor a column to check the reads
    // against.
    if (def.GuardedReads && def.RightTypes.isEmpty() && def.RightColumn.isEmpty())
        Fail(path, line, QStringLiteral("guarded reads need object types"));
}

// A written table may name the column carrying its rows' object type:
// "T0000080(ObjType)" (a table shared by object types).
QStringList ReadTableList(const QString& path, int line, const QString& value, bool typeColumns = false)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression typed(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\([A-Za-z_][A-Za-z0-9_]*\\))?$"));
    const QRegularExpression& name = typeColumns ? typed : plain;
    QStringList tables;
    // An empty value splits into one empty part, which matches neither pattern, so an empty list
    // and a trailing comma are errors. The type column stays part of the entry, as in
    // "T0000080(ObjType)", and whoever needs the bare table name has to cut it off.
    for (const QString& part : value.split(u',')) {
        const QString table = part.trimmed();
        if (!name.match(table).hasMatch())
            Fail(path, line, QStringLiteral("\"%1\" is not a table name").arg(table));
        tables.append(table);
    }
    return tables;
}

} // namespace

// Writes the rights back in the form ReadRights takes, without the reading mode: types 12 for
// writing and 14 for reading only give "12,read 14". The result is empty both without a rights
// line and for "open" alone; RightReadText tells the two apart.
QString ProviderDef::RightTypesText() const
{
    if (!RightColumn.isEmpty())
        return QStringLiteral("column:") + RightColumn;
    if (!RightGroupColumn.isEmpty())
        return QStringLiteral("group:") + RightGroupColumn;
    QStringList parts;
    for (int type : RightTypes)
        parts.append(QString::number(type));
    for (int type : ReadOnlyTypes)
        parts.append(QStringLiteral("read ") + QString::number(type));
    return parts.join(u',');
}

// The empty text means that there is no rights line, which is not the same as "open".
QString ProviderDef::RightReadText() const
{
    if (!HasRights)
        return {};
    return GuardedReads ? QStringLiteral("guarded") : QStringLiteral("open");
}

namespace {

// Takes the text with its fragments and column names already expanded. It reads the header into
// source.provider, checks the keys against each other and parses the rest as one statement; texts
// and lines of the SourceFile are not filled for a provider.
void ReadProvider(SourceFile& source, const QString& text)
{
    static const QRegularExpression headerLine(QStringLiteral("^--\\s*([A-Za-z0-9]+)\\s*:(.*)$"));
    ProviderDef& def = source.provider;
    QSet<QString> seen;
    const QStringList lines = text.split(u'\n');
    int body = 0;   // offset of the first line after the header
    int n = 0;
    for (; n < lines.size(); ++n) {
        // The header ends at the first line that does not start with "--", which may be a blank
        // one. Up to there a free comment is an error, because each line must be a key and a
        // value.
        const QString line = lines[n].trimmed();
        if (!line.startsWith(u"--"))
            break;
        // Adds the length of the untrimmed line and one for its line break, so body stays an
        // offset into text.
        body += int(lines[n].size()) + 1;
        const QRegularExpressionMatch m = headerLine.match(line);
        if (!m.hasMatch())
            Fail(source.path, n + 1, QStringLiteral("header lines are \"-- Key: value\""));
        const QString key = m.captured(1);
        const QString value = m.captured(2).trimmed();
        // Handled before the test for repeated keys, because a provider has one "update" line for
        // each table it writes back.
        if (key == u"update") {
            def.UpdateTables.append(ReadUpdate(source.path, n + 1, value));
            continue;
        }
        if (seen.contains(key))
            Fail(source.path, n + 1, QStringLiteral("%1 given twice").arg(key));
        seen.insert(key);
        if (key == u"SysTag")
            def.SysTag = value;
        else if (key == u"SqlTag")
            def.SqlTag = value;
        else if (key == u"GroupTag1")
            def.GroupTag1 = value;
        else if (key == u"StoredProc")
            def.StoredProc = ReadFlag(source.path, n + 1, key, value);
        else if (key == u"StoredProcName")
            def.StoredProcName = value;
        else if (key == u"InitTag")
            def.InitTag = ReadFlag(source.path, n + 1, key, value);
        else if (key == u"DocTag")
            def.DocTag = value;
        else if (key == u"EventNo")
            def.EventNo = ReadInt(source.path, n + 1, key, value);
        else if (key == u"rights")
            ReadRights(def, source.path, n + 1, value);
        else if (key == u"bill") {
            // Group 2 is the header table and is only set for "lines". "header" is stored as
            // "header", "lines T1" as "lines:T1".
            static const QRegularExpression role(QStringLiteral("^(header|lines\\s+([A-Za-z_][A-Za-z0-9_]*))$"));
            const qsizetype bar = value.indexOf(u'|');
            const QRegularExpressionMatch bill = role.match(value.left(bar).trimmed());
            if (!bill.hasMatch())
                Fail(source.path, n + 1, QStringLiteral("a bill line is \"header\" or \"lines <header table>\", not \"%1\"").arg(value));
            def.BillRole = bill.captured(2).isEmpty() ? QStringLiteral("header") : QStringLiteral("lines:") + bill.captured(2);
            if (bar >= 0) {
                // "header | refuses: restore, close, cancel when DocType = '03'":
                // the state changes the type refuses at every level, stored
                // as "header|refuses:restore,close,cancel when DocType='03'".
                static const QRegularExpression item(
                    QStringLiteral("^(cancel|close|restore)(?:\\s+when\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*'([^']*)')?$"));
                const QString rest = value.mid(bar + 1).trimmed();
                const bool header = bill.captured(2).isEmpty();
                // Only a bill header can refuse state changes, so a second part after "lines"
                // fails here whatever it says.
                if (!header || !rest.startsWith(QLatin1String("refuses:")))
                    Fail(source.path, n + 1, QStringLiteral("a bill header line goes on with \"| refuses: <cancel, close, restore>\", not \"%1\"").arg(rest));
                QStringList items;
                for (const QString& part : rest.mid(8).split(u',', Qt::SkipEmptyParts)) {
                    const QRegularExpressionMatch refused = item.match(part.trimmed());
                    if (!refused.hasMatch())
                        Fail(source.path, n + 1,
                             QStringLiteral("a refused state change is cancel, close or restore, optionally \"when <column> = '<text>'\", not \"%1\"")
                                 .arg(part.trimmed()));
                    // Rebuilds the item with one blank around "when" and none around "=", so the
                    // stored text does not depend on how the header line was spaced.
                    items << (refused.captured(2).isEmpty()
                                  ? refused.captured(1)
                                  : QStringLiteral("%1 when %2='%3'").arg(refused.captured(1), refused.captured(2), refused.captured(3)));
                }
                def.BillRole += QStringLiteral("|refuses:") + items.join(u',');
            }
            // Kept because the bill line is judged only after the loop, when the rights and update
            // lines have been read wherever they stand.
            def.billLine = n + 1;
        } else if (key == u"reads") {
            def.ReadTables = ReadTableList(source.path, n + 1, value);
            def.readsLine = n + 1;
        } else if (key == u"writes") {
            def.WriteTables = ReadTableList(source.path, n + 1, value, true);
            def.writesLine = n + 1;
        } else
            Fail(source.path, n + 1, QStringLiteral("unknown header key \"%1\"").arg(key));
    }
    if (def.SysTag.isEmpty() || def.SqlTag.isEmpty())
        Fail(source.path, 1, QStringLiteral("the header needs SysTag and SqlTag"));
    // ReadSources looks providers up by file name and finds a group's source as SysTag, "_" and
    // GroupTag1, so the file name and the two tags have to agree exactly.
    if (def.Name() != source.name)
        Fail(source.path, 1, QStringLiteral("SysTag and SqlTag give the provider %1; the file must be named %1.sql").arg(def.Name()));
    if (!def.UpdateTables.isEmpty() && !def.HasRights)
        Fail(source.path, def.UpdateTables.front().line,
             QStringLiteral("a provider with update tables needs a rights line (\"-- rights: <object types> | guarded\")"));
    // "column:" and "group:" rights do not satisfy this: the bill line needs at least one object
    // type in RightTypes.
    if (!def.BillRole.isEmpty() && (def.RightTypes.isEmpty() || def.UpdateTables.isEmpty()))
        Fail(source.path, def.billLine,
             QStringLiteral("a bill line needs update tables and a rights line that names object types"));

    // The SQL is parsed in place (header lines blanked), so errors keep the file's line numbers.
    QString sqlText = text;
    // Blanks replace the characters while the line breaks stay, so offsets and line numbers hold.
    // The bound on size is needed when the header reaches the end of the text: its last line has
    // no line break, and body is then one too large.
    for (int i = 0; i < body && i < sqlText.size(); ++i) {
        if (sqlText[i] != u'\n')
            sqlText[i] = u' ';
    }
    // A group provider's SQL reads its source through the marker #SQLText#,
    // which the server replaces by the source's composed SQL; it is parsed
    // with a one-row query in its place and stored with the marker.
    static const QString marker = QStringLiteral("#SQLText#");
    // The alias must not occur in a provider's own SQL, because the same text is searched for
    // again after parsing to put the marker back.
    static const QString standIn = QStringLiteral("SELECT 1 AS TALLY_SQLTEXT");
    if (!def.GroupTag1.isEmpty())
        sqlText.replace(marker, standIn);
    // "(#QX_Name#)" reads another provider's SQL, which the server puts in
    // when the provider is read (as in batches); it is parsed with a
    // one-row query in its place and stored as written.
    static const QRegularExpression putIn(QStringLiteral("\\(\\s*#(\\w+_\\w+)#\\s*\\)"));
    // Finds what the replacement below has put in and recovers the provider's name from the alias:
    // "(#QX_Name#)" becomes "(SELECT 1 AS TALLY_PUTIN_QX_Name)" for the parser and "(#QX_Name#)"
    // again for storing. Blanks inside the parentheses are not restored.
    static const QRegularExpression putInStandIn(QStringLiteral("\\(SELECT 1 AS TALLY_PUTIN_(\\w+)\\)"));
    sqlText.replace(putIn, QStringLiteral("(SELECT 1 AS TALLY_PUTIN_\\1)"));
    const Parsed parsed = ParseSql(source.path, sqlText);
    // Such a provider is done once its name is there and its SQL is empty; SqlSelect stays unset
    // and is stored as null.
    if (def.StoredProc) {
        if (def.StoredProcName.isEmpty())
            Fail(source.path, 1, QStringLiteral("a stored-procedure provider needs StoredProcName"));
        if (!parsed.texts.isEmpty())
            Fail(source.path, parsed.lines.front(), QStringLiteral("a stored-procedure provider has no SQL text"));
        return;
    }
    // With no statement the error points at the first line after the header, with several at the
    // second statement.
    if (parsed.texts.size() != 1)
        Fail(source.path, parsed.texts.isEmpty() ? n + 1 : parsed.lines[1],
             QStringLiteral("a provider's SQL is one statement"));
    def.SqlSelect = parsed.texts.front();
    if (!def.GroupTag1.isEmpty())
        def.SqlSelect.replace(standIn, marker);
    def.SqlSelect.replace(putInStandIn, QStringLiteral("(#\\1#)"));
}

QString Describe(Database database)
{
    switch (database) {
    case Database::System: return QStringLiteral("system database");
    case Database::Environment: return QStringLiteral("environment database");
    case Database::AccountSet: break;
    }
    return QStringLiteral("account set");
}

// The database whose tables a provider of this kind reads; nullopt for a
// kind whose database is not built from these sources.
std::optional<Database> DatabaseOfKind(const QString& sysTag)
{
    // For any other kind the nullopt makes ReadSources skip the table checks of the provider
    // instead of failing them.
    if (sysTag == u"SYS")
        return Database::System;
    if (sysTag == u"QX")
        return Database::AccountSet;
    if (sysTag == u"ENV")
        return Database::Environment;
    return std::nullopt;
}

} // namespace

SourceFile ReadSource(const QString& root, const QString& relativePath)
{
    SourceFile source;
    source.path = QDir::fromNativeSeparators(relativePath);
    const QStringList parts = source.path.split(u'/');
    const int n = int(parts.size());
    static const QStringList kinds{QStringLiteral("schema"), QStringLiteral("data"), QStringLiteral("providers")};
    // These two folder names may stand above sql/ or directly under it; both forms select the same
    // database.
    const auto databaseFolder = [](const QString& part) { return part == u"sysdb" || part == u"envdb"; };
    // The length is tested first because the parts are addressed from the end.
    // "server/sql/schema/A.sql" and "sql/envdb/data/B.sql" are accepted, "sql/other/data/B.sql" is
    // not.
    const bool placed = n >= 3 && parts[n - 1].endsWith(u".sql") && kinds.contains(parts[n - 2])
        && (parts[n - 3] == u"sql" || (n >= 4 && databaseFolder(parts[n - 3]) && parts[n - 4] == u"sql"));
    if (!placed)
        Fail(source.path, 1, QStringLiteral("a source lives in sql/schema, sql/data or sql/providers (or under sql/sysdb/ or sql/envdb/) and ends in .sql"));
    // For "server/sysdb/sql/schema/A.sql" sqlAt is 2, no folder stands between sql and schema, and
    // the owner is parts[1], "sysdb". For "sql/envdb/data/B.sql" sqlAt is 0 and the owner is the
    // folder under it, "envdb". An owner of any other name, or none, means the account set.
    const int sqlAt = parts[n - 3] == u"sql" ? n - 3 : n - 4;
    // The folder holding sql/, or the one under it, names the database.
    const QString owner = sqlAt + 1 < n - 2 ? parts[sqlAt + 1] : sqlAt > 0 ? parts[sqlAt - 1] : QString();
    source.database = owner == u"sysdb" ? Database::System : owner == u"envdb" ? Database::Environment : Database::AccountSet;
    source.kind = parts[n - 2] == u"schema" ? SourceKind::Schema : parts[n - 2] == u"data" ? SourceKind::Data : SourceKind::Provider;
    // Drops ".sql", which the placement test has made sure of.
    source.name = parts[n - 1].chopped(4);
    if (source.kind == SourceKind::Provider)
        source.database = Database::System;   // provider rows are system data wherever they live

    QFile file(QDir(root).filePath(source.path));
    if (!file.open(QIODevice::ReadOnly))
        Fail(source.path, 1, QStringLiteral("cannot read the file: %1").arg(file.errorString()));
    QString text = QString::fromUtf8(file.readAll());
    // Without carriage returns, the line patterns and the stored statement texts come out the same
    // whichever line ends the file has.
    text.remove(u'\r');
    switch (source.kind) {
    case SourceKind::Schema: ReadSchema(source, root, text); break;
    case SourceKind::Data: ReadData(source, text); break;
    // Fragments go first because a fragment may itself hold "{columns ...}" uses, with tags filled
    // in by its values. The other way round they would be left unexpanded.
    case SourceKind::Provider: ReadProvider(source, ExpandColumnNames(root, source.path, ExpandSqlFragments(root, source.path, text))); break;
    }
    return source;
}

// Checks in two passes: the first registers tables, indexes and providers and finds duplicates,
// the second resolves references to them. One pass would not do, because a provider may refer to
// one that comes later in the order.
QList<SourceFile> ReadSources(const QString& root, const QStringList& relativePaths)
{
    QList<SourceFile> sources;
    for (const QString& path : relativePaths)
        sources.append(ReadSource(root, path));

    auto rank = [](const SourceFile& s) { return int(s.kind); };
    // Kind, name and path together make the order independent of that of relativePaths. The
    // statements are later run in this order, so the values of SourceKind decide whether tables
    // are created before rows go into them.
    std::sort(sources.begin(), sources.end(), [&](const SourceFile& a, const SourceFile& b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        if (const int c = a.name.compare(b.name, Qt::CaseInsensitive))
            return c < 0;
        return a.path < b.path;
    });

    // The hashes point into sources, so the list must be sorted before they are filled and must
    // not change while they are in use.
    QHash<QString, const SourceFile*> tables[3];   // by database, upper-case table name
    QHash<QString, const SourceFile*> indexes[3];  // by database, upper-case index name
    QHash<QString, const SourceFile*> providers;
    for (const SourceFile& s : sources) {
        if (s.kind == SourceKind::Schema) {
            auto& known = tables[int(s.database)];
            // SQLite compares table names without regard to case, hence the upper-case keys.
            // value() gives a null pointer for a name not yet known.
            if (const SourceFile* other = known.value(s.name.toUpper()))
                Fail(s.path, 1, QStringLiteral("table %1 of the %2 is also created by %3").arg(s.name, Describe(s.database), other->path));
            known.insert(s.name.toUpper(), &s);
            auto& names = indexes[int(s.database)];
            // Starts at 1 because entry 0 is the table itself. Index names are shared by all
            // tables of a SQLite database, so they are compared across files, and within one file
            // as well.
            for (int i = 1; i < s.objects.size(); ++i) {
                const QString key = s.objects[i].toUpper();
                if (const SourceFile* other = names.value(key))
                    Fail(s.path, s.lines[i], QStringLiteral("index %1 of the %2 is also created by %3").arg(s.objects[i], Describe(s.database), other->path));
                names.insert(key, &s);
            }
        } else if (s.kind == SourceKind::Provider) {
            if (const SourceFile* other = providers.value(s.name))
                Fail(s.path, 1, QStringLiteral("provider %1 is also defined by %2").arg(s.name, other->path));
            providers.insert(s.name, &s);
        }
    }
    for (const SourceFile& s : sources) {
        if (s.kind == SourceKind::Data) {
            for (int i = 0; i < s.objects.size(); ++i) {
                if (!tables[int(s.database)].contains(s.objects[i].toUpper()))
                    Fail(s.path, s.lines[i], QStringLiteral("table %1 is not in the %2's schema").arg(s.objects[i], Describe(s.database)));
            }
        } else if (s.kind == SourceKind::Provider) {
            const ProviderDef& p = s.provider;
            // The source of a group provider has the same SysTag, so only the SqlTag part is named
            // by GroupTag1.
            if (!p.GroupTag1.isEmpty() && !providers.contains(p.SysTag + u'_' + p.GroupTag1))
                Fail(s.path, 1, QStringLiteral("the source provider %1_%2 of this group provider is not defined").arg(p.SysTag, p.GroupTag1));
            const std::optional<Database> db = DatabaseOfKind(p.SysTag);
            for (const UpdateTableDef& u : p.UpdateTables) {
                if (db && !tables[int(*db)].contains(u.TableName.toUpper()))
                    Fail(s.path, u.line, QStringLiteral("update table %1 is not in the %2's schema").arg(u.TableName, Describe(*db)));
            }
            for (const QString& t : p.ReadTables) {
                if (db && !tables[int(*db)].contains(t.toUpper()))
                    Fail(s.path, p.readsLine, QStringLiteral("read table %1 is not in the %2's schema").arg(t, Describe(*db)));
            }
            for (const QString& written : p.WriteTables) {
                // Cuts the type column off: "T0000080(ObjType)" is looked up as "T0000080", and an
                // entry without parentheses stays whole.
                const QString t = written.section(u'(', 0, 0);
                if (db && !tables[int(*db)].contains(t.toUpper()))
                    Fail(s.path, p.writesLine, QStringLiteral("written table %1 is not in the %2's schema").arg(t, Describe(*db)));
            }
        }
    }
    return sources;
}

// Keeps the order ReadSources has set up. Providers are left out because they become rows through
// WriteProviders, not statements to run.
QStringList Statements(const QList<SourceFile>& sources, Database database)
{
    QStringList result;
    for (const SourceFile& s : sources) {
        if (s.database == database && s.kind != SourceKind::Provider)
            result += s.statements;
    }
    return result;
}

// Begins no transaction, so it is for the caller to decide what becomes of the statements already
// run when a later one fails.
void RunStatements(sql::Connection& connection, const QStringList& statements)
{
    sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    for (const QString& statement : statements) {
        try {
            connection.ExecuteScript(rewriter.Rewrite(statement));
        } catch (const SqlError& e) {
            // Only the first line of the statement goes into the message, enough to tell which one
            // it was without repeating a long text.
            throw SqlError(QStringLiteral("%1\nin the statement: %2").arg(e.Message(), statement.section(u'\n', 0, 0)));
        }
    }
}

// Writes the providers of the whole list, one row each in T0000120 and one in T0000121 for each
// update line. Both tables must exist already.
void WriteProviders(sql::Connection& connection, const QList<SourceFile>& sources)
{
    // Stores an empty text as null, so an entry missing from the header and one left blank look
    // the same in the database.
    auto text = [](const QString& v) { return v.isEmpty() ? Variant::Null() : Variant(v); };
    for (const SourceFile& s : sources) {
        if (s.kind != SourceKind::Provider)
            continue;
        const ProviderDef& p = s.provider;
        connection.Execute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, GroupTag1, StoredProc, StoredProcName, "
                                          "SqlSelect, InitTag, DocTag, EventNo, RightTypes, RightRead, ReadTables, BillRole, "
                                          "WriteTables) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {Variant(p.SysTag), Variant(p.SqlTag), text(p.GroupTag1), Variant(p.StoredProc ? 1 : 0),
                            text(p.StoredProcName), text(p.SqlSelect), Variant(p.InitTag ? 1 : 0), text(p.DocTag),
                            p.EventNo ? Variant(*p.EventNo) : Variant::Null(), text(p.RightTypesText()),
                            text(p.RightReadText()), text(p.ReadTables.join(u',')), text(p.BillRole),
                            text(p.WriteTables.join(u','))});
        for (const UpdateTableDef& u : p.UpdateTables) {
            connection.Execute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, "
                                              "UpdateFieldList, KeyFieldList) VALUES (?, ?, ?, ?, ?, ?)"),
                               {Variant(p.SysTag), Variant(p.SqlTag), Variant(u.TableName), Variant(u.UpdateMode),
                                text(u.UpdateFieldList), text(u.KeyFieldList)});
        }
    }
}

// Stores the account set's tables and indexes as text, marked "T" or "I"; entry 0 of a schema
// source is the table. Data statements are not stored here.
void WriteScripts(sql::Connection& connection, const QList<SourceFile>& sources)
{
    for (const SourceFile& s : sources) {
        if (s.kind != SourceKind::Schema || s.database != Database::AccountSet)
            continue;
        for (int i = 0; i < s.statements.size(); ++i) {
            connection.Execute(QStringLiteral("INSERT INTO T0000196 (ObjName, ObjType, ObjComm) VALUES (?, ?, ?)"),
                               {Variant(s.objects[i]), Variant(i == 0 ? QStringLiteral("T") : QStringLiteral("I")), Variant(s.statements[i])});
        }
    }
}

QString ContentStamp(sql::Connection& connection)
{
    // Each table by name: its definition, its indexes, then its rows in rowid
    // order, every value as SQLite's quote() writes it (type and bytes).
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QList<QPair<QString, QString>> tables;
    {
        // The underscore is escaped because LIKE takes it for any one character. The stamp table
        // is left out so that the stamp comes out the same before and after it is stored.
        auto st = connection.Query(QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name "
                                                  "NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name <> ? ORDER BY name"),
                                   {platform::Variant(QLatin1String(TemplateStampTable))});
        while (st.Next())
            tables.append({st.Value(0).ToString(), st.Value(1).ToString()});
    }
    for (const auto& [name, definition] : tables) {
        hash.addData(name.toUtf8() + '\n' + definition.toUtf8() + '\n');
        // Indexes that SQLite makes by itself for UNIQUE or PRIMARY KEY have no SQL text; they
        // already follow from the table's definition.
        auto indexes = connection.Query(
            QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL ORDER BY name"),
            {platform::Variant(name)});
        while (indexes.Next())
            hash.addData(indexes.Value(0).ToString().toUtf8() + '\n');
        QStringList quoted;
        auto columns = connection.Query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {platform::Variant(name)});
        while (columns.Next())
            quoted.append(QStringLiteral("quote(\"%1\")").arg(columns.Value(0).ToString()));
        // Joins a row into one text, for instance 1,'a',NULL. quote() turns a null into the word
        // NULL; a bare null would make the whole joined value null. The order needs a rowid, so a
        // table created WITHOUT ROWID cannot be read this way.
        auto rows = connection.Query(
            QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(quoted.join(QStringLiteral(" || ',' || ")), name));
        while (rows.Next())
            hash.addData(rows.Value(0).ToString().toUtf8() + '\n');
    }
    return QString::fromLatin1(hash.result().toHex());
}

// schema is the name under which the database is known on the connection, such as "main" or that
// of an attached one. It goes into the SQL unquoted and so has to be a plain name.
QString StoredStamp(sql::Connection& connection, const QString& schema)
{
    const bool present = connection
                             .QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_schema WHERE type = 'table' AND name = ?")
                                             .arg(schema),
                                         {platform::Variant(QLatin1String(TemplateStampTable))})
                             .ToInt64() > 0;
    // Asking for the table first gives an empty stamp for a database without one, where reading it
    // directly would be an SQL error. BuildTemplate stamps only the system database.
    if (!present)
        return QString();
    return connection.QueryValue(QStringLiteral("SELECT Stamp FROM %1.%2").arg(schema, QLatin1String(TemplateStampTable)))
        .ToString();
}

// Builds the database beside its destination under the name path + ".part" and renames it when it
// is complete, so an error while the statements run leaves an existing template as it was.
void BuildTemplate(const QList<SourceFile>& sources, Database database, const QString& path)
{
    const QString part = path + QStringLiteral(".part");
    auto removePart = [&] {
        // Besides the database itself, SQLite may leave its write-ahead log, shared memory or
        // rollback journal under these suffixes.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(part + QLatin1String(suffix));
    };
    // Clears what an interrupted run may have left; the CREATE TABLE statements would fail on a
    // database that already has the tables.
    removePart();
    try {
        sql::ConnectionDescriptor descriptor;
        descriptor.backend = sql::Backend::SQLite;
        descriptor.database = part;
        {
            auto connection = sql::Connection::Open(descriptor);
            connection->BeginTrans();
            sql::SqlRewriter rewriter(sql::Backend::SQLite, &connection->Types());
            for (const SourceFile& s : sources) {
                if (s.database != database || s.kind == SourceKind::Provider)
                    continue;
                for (int i = 0; i < s.statements.size(); ++i) {
                    try {
                        connection->ExecuteScript(rewriter.Rewrite(s.statements[i]));
                    } catch (const SqlError& e) {
                        // Reports the SQL error at the line of the source where the statement
                        // begins, which the caught exception does not know.
                        Fail(s.path, s.lines[i], e.Message());
                    }
                }
            }
            // Comes after the loop because the rows go into tables the schema statements create,
            // and the stamp is taken last so that it covers those rows too.
            if (database == Database::System) {
                WriteProviders(*connection, sources);
                WriteScripts(*connection, sources);
                const QString stamp = ContentStamp(*connection);
                connection->Execute(QStringLiteral("CREATE TABLE %1 (Stamp TEXT NOT NULL)").arg(QLatin1String(TemplateStampTable)));
                connection->Execute(QStringLiteral("INSERT INTO %1 (Stamp) VALUES (?)").arg(QLatin1String(TemplateStampTable)),
                                    {platform::Variant(stamp)});
            }
            // The commit must come before the journal mode is changed, as SQLite does not leave
            // write-ahead logging within a transaction. The end of this block then releases the
            // connection, before the file is renamed.
            connection->CommitTrans();
            // One self-contained file: no write-ahead log beside it.
            connection->Query(QStringLiteral("PRAGMA journal_mode=DELETE")).Next();
        }
        // QFile::rename does not overwrite, so the old template has to go first. If it cannot be
        // removed, the rename fails and is reported.
        QFile::remove(path);
        if (!QFile::rename(part, path))
            throw platform::IoError(QStringLiteral("cannot write %1").arg(path));
    } catch (...) {
        removePart();
        throw;
    }
}

// QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write leaves
// the earlier script untouched. Errors of the single writes are not tested because commit()
// reports them.
void WriteScript(const QStringList& statements, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw platform::IoError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    // The semicolon has a line of its own, so that a statement ending in a "--" comment does not
    // swallow it.
    for (const QString& statement : statements)
        file.write((statement + QStringLiteral("\n;\n")).toUtf8());
    if (!file.commit())
        throw platform::IoError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

QStringList ReadScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::IoError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QStringList result;
    // Trimming takes off the line breaks that WriteScript puts around the semicolon.
    for (const QString& statement : sql::SplitStatementTexts(QString::fromUtf8(file.readAll())))
        result.append(statement.trimmed());
    return result;
}

QString InitialDataFile()
{
    return QDir(platform::InstallLayout::ShareFolder()).filePath(QLatin1String(InitialDataFileName));
}

QStringList AccountSetStatements()
{
    return ReadScript(QDir(TemplateFolder()).filePath(QLatin1String(AccountSetScriptName)));
}

// Groups only neighbouring statements, so the order of running is kept: inserts into A, A, B, A
// give three entries, with A in the first and the last.
QList<TableData> DataByTable(const QStringList& statements)
{
    QList<TableData> result;
    const sql::SqlRewriter parser(sql::Backend::SQLite);
    for (const QString& statement : statements) {
        const auto batch = parser.Parse(statement);
        // Passes over anything that is not a single INSERT, so a whole script with its CREATE
        // statements can be given.
        if (batch->statements.size() != 1 || batch->statements.front()->kind != ast::StmtKind::Insert)
            continue;
        const QString table = TargetName(*batch, *batch->statements.front());
        // The test for an empty result comes first because back() needs an entry. Names differing
        // only in case belong together, under the spelling of the first.
        if (result.isEmpty() || result.back().table.compare(table, Qt::CaseInsensitive) != 0)
            result.append(TableData{table, {}});
        result.back().statements.append(statement);
    }
    return result;
}

QList<TableData> AccountSetData()
{
    return DataByTable(AccountSetStatements());
}

} // namespace SystemData
