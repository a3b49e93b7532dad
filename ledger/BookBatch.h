#pragma once
// The batch step of the GL books: batch templates kept as text resources of
// a book plug-in, their placeholders filled by text, each batch run on the
// session's connection (ExecuteBatch) and the session's last error raised.
//
// Placeholders ("@EndPeriod") are replaced as text: every occurrence, case
// sensitive, with no word boundary, so "@Period" also matches the start of
// "@PeriodID". A template therefore never holds a variable or another
// placeholder whose name begins with one replaced before it, and where one
// name begins another the longer one is replaced first (Params keeps the
// order of the list). Text that a replacement inserts is not searched again
// for the same placeholder; later placeholders of the list are filled in it
// (a condition fragment may carry placeholders of its own).
//
// Values: numbers as decimal text, flags "1"/"0", texts placed between
// single quotes of a template through SqlText (quotes doubled), condition
// fragments built by the query frames as they stand.
//
// BatchRunner keeps the text of every batch it ran since ClearMemo (each
// followed by one empty line): the book's record of its last load. The
// server keeps a batch's SQL failure as the session's last error; with
// Check::Raise the runner asks for it right after the batch and raises it
// unchanged, with Check::Ignore it does not ask (the drop batches, whose
// failure is harmless). A failure of the call itself propagates with its
// own message.

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace platform::remote {
class ServerConnection;
}

namespace BookBatch {

// text with every occurrence of placeholder replaced by value (see above);
// an empty value deletes the placeholder, an empty placeholder changes
// nothing.
QString ReplaceParam(const QString& text, const QString& placeholder, const QString& value);

// value with every single quote doubled, without surrounding quotes: for
// templates that put the placeholder between quotes ('@CurrCode').
QString SqlText(const QString& value);
// value as a quoted SQL literal: SqlText between single quotes.
QString SqlLiteral(const QString& value);

// "drop the session table when it exists", one statement and a line end.
QString DropTableText(const QString& table);

// Placeholder -> value, replaced in list order.
using Params = QList<QPair<QString, QString>>;

// text with the params replaced one after the other (ReplaceParam).
QString Fill(const QString& text, const Params& params);

// text with the params replaced in one pass from its start: at each place
// the longest placeholder of the list that stands there is replaced, and
// the text a value inserts is never searched again, for any placeholder
// (a value that holds a placeholder, its own or another's, stays as it is).
// For the values that carry user text, after the fragments were filled.
QString FillOnce(const QString& text, const Params& params);

// The text of the Qt resource ":/<name>" (e.g. "ledgerbooks/GL_cmDueTag.sql")
// read as UTF-8; a missing resource raises "找不到批处理模板“<name>”。".
QString Template(const QString& name);

class BatchRunner {
public:
    enum class Check { Raise, Ignore };
    // Runs one batch text on the session (no error check of its own).
    using ExecuteCall = std::function<void(const QString& batch)>;
    // The session's last error text; empty when the last batch succeeded.
    using LastErrorCall = std::function<QString()>;

    // The session's server, asked for at each run (null: not loaded).
    using ServerCall = std::function<platform::remote::ServerConnection*()>;

    // On the plug-in's shell: OnServer with the shell's server and its
    // last-error text. Defined by the book base on the plug-in's shell
    // (modules/bookbase/LedgerSession.cpp); the engine never reads the shell.
    BatchRunner();
    BatchRunner(ExecuteCall execute, LastErrorCall lastError);
    // On a session's server: its ExecuteBatch, the batch's own failure read
    // back through lastError; without a server a run raises
    // "插件尚未装载：没有服务器连接。".
    static BatchRunner OnServer(ServerCall server, LastErrorCall lastError);

    // Copies the template, replaces params in order, runs the text, appends
    // it and an empty line to the memo, then (Raise) raises the session's
    // last error when it is not empty. A blank text is neither sent nor
    // checked (nothing ran).
    void Run(const QString& templateText, const Params& params = {}, Check check = Check::Raise);

    // The batches run since the last ClearMemo, each followed by an empty line.
    QString Memo() const { return m_memo; }
    void ClearMemo() { m_memo.clear(); }
    // The text of the last batch run (after replacement).
    QString LastText() const { return m_lastText; }

private:
    ExecuteCall m_execute;
    LastErrorCall m_lastError;
    QString m_memo;
    QString m_lastText;
};

// A form's runner: the one a test set, else the shell's own, made on
// first use.
class RunnerSlot {
public:
    void Set(std::unique_ptr<BatchRunner> runner) { m_runner = std::move(runner); }
    BatchRunner& Get()
    {
        if (!m_runner)
            m_runner = std::make_unique<BatchRunner>();
        return *m_runner;
    }

private:
    std::unique_ptr<BatchRunner> m_runner;
};

} // namespace BookBatch
