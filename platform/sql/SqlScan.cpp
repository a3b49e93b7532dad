#include "platform/sql/SqlScan.h"

#include <QHash>

namespace platform::sql::detail {

namespace {

bool IsWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'#' || c.unicode() > 0x7F; }
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$' || c.unicode() > 0x7F; }

// Length of a dollar-quote tag "$tag$" starting at i, or 0.
qsizetype DollarTag(QStringView sql, qsizetype i)
{
    qsizetype j = i + 1;
    while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_')) {
        if (j == i + 1 && sql[j].isDigit())
            return 0;
        ++j;
    }
    return j < sql.size() && sql[j] == u'$' ? j - i + 1 : 0;
}

} // namespace

QList<SqlToken> ScanSql(QStringView sql, Backend backend)
{
    QList<SqlToken> tokens;
    QHash<QString, int> named;
    int maxIndex = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        const qsizetype start = i;
        if (c == u'\'') {
            QString value;
            ++i;
            while (i < n) {
                if (sql[i] == u'\'') {
                    if (i + 1 < n && sql[i + 1] == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += sql[i++];
            }
            tokens.append({SqlToken::Text, start, i - start, value});
            continue;
        }
        if (c == u'"' || (c == u'[' && backend == Backend::SQLite) || (c == u'`' && backend == Backend::SQLite)) {
            const QChar close = c == u'[' ? u']' : c;
            QString value;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                        value += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += sql[i++];
            }
            tokens.append({SqlToken::QuotedName, start, i - start, value});
            continue;
        }
        if (c == u'$' && backend == Backend::PostgreSQL) {
            const qsizetype tagLength = DollarTag(sql, i);
            if (tagLength > 0) {
                const QStringView tag = sql.mid(i, tagLength);
                const qsizetype end = sql.indexOf(tag, i + tagLength);
                const qsizetype stop = end < 0 ? n : end + tagLength;
                tokens.append({SqlToken::Text, start, stop - start,
                               sql.mid(i + tagLength, (end < 0 ? n : end) - i - tagLength).toString()});
                i = stop;
                continue;
            }
        }
        if (c == u'?') {
            ++i;
            SqlToken t{SqlToken::Param, start, 1, QString()};
            t.paramIndex = ++maxIndex;
            tokens.append(t);
            continue;
        }
        if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            tokens.append({SqlToken::Symbol, start, 2, QStringLiteral("::")});
            i += 2;
            continue;
        }
        if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            i += 1;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_'))
                ++i;
            SqlToken t{SqlToken::Param, start, i - start, sql.mid(start + 1, i - start - 1).toString()};
            const QString key = t.value.toLower();
            auto it = named.find(key);
            if (it == named.end())
                it = named.insert(key, ++maxIndex);
            t.paramIndex = it.value();
            tokens.append(t);
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'.'))
                ++i;
            tokens.append({SqlToken::Number, start, i - start, sql.mid(start, i - start).toString()});
            continue;
        }
        if (IsWordStart(c)) {
            while (i < n && IsWordChar(sql[i]))
                ++i;
            tokens.append({SqlToken::Word, start, i - start, sql.mid(start, i - start).toString()});
            continue;
        }
        ++i;
        tokens.append({SqlToken::Symbol, start, 1, QString(c)});
    }
    return tokens;
}

SqlParams FindParams(const QList<SqlToken>& tokens)
{
    SqlParams result;
    for (const SqlToken& t : tokens) {
        if (t.kind != SqlToken::Param)
            continue;
        result.tokens.append(t);
        while (result.names.size() < t.paramIndex)
            result.names.append(QString());
        if (!t.value.isEmpty())
            result.names[t.paramIndex - 1] = t.value;
    }
    return result;
}

QString NumberParams(QStringView sql, const SqlParams& params)
{
    if (params.tokens.isEmpty())
        return sql.toString();
    QString out;
    out.reserve(sql.size() + params.tokens.size() * 2);
    qsizetype at = 0;
    for (const SqlToken& t : params.tokens) {
        out += sql.mid(at, t.pos - at);
        out += u'$';
        out += QString::number(t.paramIndex);
        at = t.pos + t.length;
    }
    out += sql.mid(at);
    return out;
}

namespace {

bool IsWord(const SqlToken& t, QLatin1StringView word)
{
    return t.kind == SqlToken::Word && t.value.compare(word, Qt::CaseInsensitive) == 0;
}

bool IsSymbol(const SqlToken& t, QChar c)
{
    return t.kind == SqlToken::Symbol && t.length == 1 && t.value[0] == c;
}

bool IsName(const SqlToken& t) { return t.kind == SqlToken::Word || t.kind == SqlToken::QuotedName; }

// A possibly qualified name at i ("main.T", "dbo.T"): its last part; i moves past it.
QString ReadName(const QList<SqlToken>& tokens, qsizetype& i)
{
    QString name;
    while (i < tokens.size() && IsName(tokens[i])) {
        name = tokens[i].value;
        ++i;
        if (i + 1 < tokens.size() && IsSymbol(tokens[i], u'.') && IsName(tokens[i + 1]))
            ++i;
        else
            break;
    }
    return name;
}

} // namespace

QList<ParamTarget> ParamTargets(const QList<SqlToken>& tokens, int paramCount)
{
    QList<ParamTarget> targets(paramCount);
    auto assign = [&](const SqlToken& t, const QString& table, const QString& column) {
        if (t.kind == SqlToken::Param && t.paramIndex >= 1 && t.paramIndex <= paramCount)
            targets[t.paramIndex - 1] = {table, column};
    };
    qsizetype i = 0;
    // Skip a leading WITH ... only when simple; statements start with the verb.
    if (i < tokens.size() && IsWord(tokens[i], QLatin1StringView("INSERT"))) {
        ++i;
        while (i < tokens.size() && tokens[i].kind == SqlToken::Word && !IsWord(tokens[i], QLatin1StringView("INTO")))
            ++i;   // OR REPLACE ...
        if (i < tokens.size() && IsWord(tokens[i], QLatin1StringView("INTO")))
            ++i;
        const QString table = ReadName(tokens, i);
        if (table.isEmpty() || i >= tokens.size() || !IsSymbol(tokens[i], u'('))
            return targets;
        QStringList columns;
        ++i;
        while (i < tokens.size() && !IsSymbol(tokens[i], u')')) {
            if (IsName(tokens[i]))
                columns.append(tokens[i].value);
            ++i;
        }
        ++i;
        if (i >= tokens.size() || !IsWord(tokens[i], QLatin1StringView("VALUES")))
            return targets;
        ++i;
        // Each row: ( e1, e2, ... ); a parameter standing alone as ei targets column i.
        while (i < tokens.size() && IsSymbol(tokens[i], u'(')) {
            ++i;
            int column = 0, depth = 0;
            qsizetype itemStart = i;
            while (i < tokens.size()) {
                const SqlToken& t = tokens[i];
                if (IsSymbol(t, u'('))
                    ++depth;
                else if (depth > 0 && IsSymbol(t, u')'))
                    --depth;
                else if (depth == 0 && (IsSymbol(t, u',') || IsSymbol(t, u')'))) {
                    if (i - itemStart == 1 && column < columns.size())
                        assign(tokens[itemStart], table, columns[column]);
                    ++column;
                    itemStart = i + 1;
                    if (IsSymbol(t, u')'))
                        break;
                }
                ++i;
            }
            ++i;
            if (i < tokens.size() && IsSymbol(tokens[i], u','))
                ++i;
        }
        return targets;
    }
    if (i < tokens.size() && IsWord(tokens[i], QLatin1StringView("UPDATE"))) {
        ++i;
        const QString table = ReadName(tokens, i);
        while (i < tokens.size() && !IsWord(tokens[i], QLatin1StringView("SET")))
            ++i;
        ++i;
        int depth = 0;
        for (; i < tokens.size(); ++i) {
            const SqlToken& t = tokens[i];
            if (IsSymbol(t, u'('))
                ++depth;
            else if (IsSymbol(t, u')'))
                --depth;
            else if (depth == 0 && (IsWord(t, QLatin1StringView("WHERE")) || IsWord(t, QLatin1StringView("FROM"))))
                break;
            else if (depth == 0 && IsSymbol(t, u'=') && i >= 1 && IsName(tokens[i - 1]) && i + 1 < tokens.size()) {
                const bool alone = i + 2 >= tokens.size() || IsSymbol(tokens[i + 2], u',')
                                   || IsWord(tokens[i + 2], QLatin1StringView("WHERE"))
                                   || IsWord(tokens[i + 2], QLatin1StringView("FROM"));
                if (alone)
                    assign(tokens[i + 1], table, tokens[i - 1].value);
            }
        }
    }
    return targets;
}

DdlEffect FindDdl(const QList<SqlToken>& tokens)
{
    DdlEffect effect;
    if (tokens.isEmpty())
        return effect;
    qsizetype i = 0;
    auto skipWords = [&](std::initializer_list<const char*> words) {
        bool moved = true;
        while (moved && i < tokens.size()) {
            moved = false;
            for (const char* w : words)
                if (IsWord(tokens[i], QLatin1StringView(w))) {
                    ++i;
                    moved = true;
                    break;
                }
        }
    };
    if (IsWord(tokens[0], QLatin1StringView("CREATE"))) {
        i = 1;
        skipWords({"GLOBAL", "LOCAL", "TEMP", "TEMPORARY", "UNLOGGED"});
        if (i < tokens.size() && IsWord(tokens[i], QLatin1StringView("TABLE"))) {
            ++i;
            if (i + 2 < tokens.size() && IsWord(tokens[i], QLatin1StringView("IF")))
                i += 3;   // IF NOT EXISTS
            const QString name = ReadName(tokens, i);
            if (!name.isEmpty())
                effect.created.append(name);
        }
    } else if (IsWord(tokens[0], QLatin1StringView("DROP"))) {
        i = 1;
        if (i < tokens.size() && IsWord(tokens[i], QLatin1StringView("TABLE"))) {
            ++i;
            if (i + 1 < tokens.size() && IsWord(tokens[i], QLatin1StringView("IF")))
                i += 2;   // IF EXISTS
            while (i < tokens.size()) {
                const QString name = ReadName(tokens, i);
                if (name.isEmpty())
                    break;
                effect.dropped.append(name);
                if (i < tokens.size() && IsSymbol(tokens[i], u','))
                    ++i;
                else
                    break;
            }
        }
    } else if (IsWord(tokens[0], QLatin1StringView("ALTER"))) {
        i = 1;
        if (i < tokens.size() && IsWord(tokens[i], QLatin1StringView("TABLE"))) {
            ++i;
            if (i + 1 < tokens.size() && IsWord(tokens[i], QLatin1StringView("IF")))
                i += 2;
            skipWords({"ONLY"});
            const QString name = ReadName(tokens, i);
            if (name.isEmpty())
                return effect;
            effect.altered.append(name);
            // RENAME TO other
            for (qsizetype j = i; j + 2 < tokens.size(); ++j)
                if (IsWord(tokens[j], QLatin1StringView("RENAME")) && IsWord(tokens[j + 1], QLatin1StringView("TO"))
                    && IsName(tokens[j + 2])) {
                    effect.dropped.append(name);
                    effect.created.append(tokens[j + 2].value);
                }
        }
    }
    return effect;
}

QStringList SplitScript(QStringView sql, Backend backend)
{
    QStringList statements;
    const QList<SqlToken> tokens = ScanSql(sql, backend);
    qsizetype start = 0;
    auto flush = [&](qsizetype end) {
        const QString text = sql.mid(start, end - start).trimmed().toString();
        if (!IsBlankSql(text))
            statements.append(text);
    };
    for (const SqlToken& t : tokens) {
        if (t.kind == SqlToken::Symbol && t.value == u";") {
            flush(t.pos);
            start = t.pos + 1;
        }
    }
    flush(sql.size());
    return statements;
}

bool IsBlankSql(QStringView sql)
{
    for (const SqlToken& t : ScanSql(sql, Backend::SQLite))
        if (!(t.kind == SqlToken::Symbol && t.value == u";"))
            return false;
    return true;
}

QString SpellingIn(const QList<SqlToken>& tokens, QStringView name)
{
    for (const SqlToken& t : tokens)
        // Names of other lengths never compare equal (case is folded one
        // code unit for one).
        if (IsName(t) && t.value.size() == name.size() && t.value.compare(name, Qt::CaseInsensitive) == 0)
            return t.value;
    return QString();
}

bool IsPlainIdentifier(QStringView name)
{
    if (name.isEmpty() || name[0].isDigit())
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_') || c.unicode() > 0x7F)
            return false;
    return true;
}

} // namespace platform::sql::detail
