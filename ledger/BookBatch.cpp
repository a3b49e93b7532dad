#include "ledger/BookBatch.h"

#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/remote/Protocol.h"
#include "platform/remote/ServerConnection.h"

#include <QFile>

#include <utility>

namespace BookBatch {

QString ReplaceParam(const QString& text, const QString& placeholder, const QString& value)
{
    if (placeholder.isEmpty())
        return text;
    QString out = text;
    // QString::replace scans from the start and never searches inserted text.
    out.replace(placeholder, value, Qt::CaseSensitive);
    return out;
}

QString DropTableText(const QString& table)
{
    return QStringLiteral("IF OBJECT_ID('tempdb..%1') IS NOT NULL DROP TABLE %1\n").arg(table);
}

QString SqlText(const QString& value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

QString SqlLiteral(const QString& value)
{
    return u'\'' + SqlText(value) + u'\'';
}

QString Fill(const QString& text, const Params& params)
{
    QString out = text;
    for (const auto& [placeholder, value] : params)
        out = ReplaceParam(out, placeholder, value);
    return out;
}

QString FillOnce(const QString& text, const Params& params)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const auto* best = static_cast<const QPair<QString, QString>*>(nullptr);
        for (const auto& p : params)
            if (!p.first.isEmpty() && text[i] == p.first[0] && (!best || p.first.size() > best->first.size()) &&
                QStringView(text).mid(i).startsWith(p.first, Qt::CaseSensitive))
                best = &p;
        if (best) {
            out += best->second;
            i += best->first.size();
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

QString Template(const QString& name)
{
    QFile file(QStringLiteral(":/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("找不到批处理模板“%1”。").arg(name));
    return QString::fromUtf8(file.readAll());
}

// The server's ExecuteBatch without the shell's last-error check: the
// runner decides whether to ask for it. A failure of the batch itself comes
// back on the last-error channel (the server kept its text as the session's
// last error); only a failure of the call (connection, protocol) goes on.
// The server is asked for at each run (a form's runner is made before its
// plug-in is loaded).
BatchRunner BatchRunner::OnServer(ServerCall server, LastErrorCall lastError)
{
    return BatchRunner(
        [server = std::move(server)](const QString& batch) {
            platform::remote::ServerConnection* connection = server ? server() : nullptr;
            if (!connection)
                throw platform::Error(QStringLiteral("插件尚未装载：没有服务器连接。"));
            try {
                connection->Call(QStringLiteral("ExecuteBatch"), {platform::Variant(batch)});
            } catch (const platform::remote::RemoteError& e) {
                if (e.Channel() != platform::remote::FailureChannel::LastError)
                    throw platform::Error(e.Message());
            } catch (const platform::Error& e) {
                // A plain error with the transport's message (the library boundary).
                throw platform::Error(e.Message());
            }
        },
        std::move(lastError));
}

BatchRunner::BatchRunner(ExecuteCall execute, LastErrorCall lastError)
    : m_execute(std::move(execute)), m_lastError(std::move(lastError))
{
}

void BatchRunner::Run(const QString& templateText, const Params& params, Check check)
{
    const QString text = Fill(templateText, params);
    m_lastText = text;
    if (text.trimmed().isEmpty())
        return;
    m_execute(text);
    m_memo += text;
    m_memo += QStringLiteral("\n\n");
    if (check == Check::Raise) {
        const QString error = m_lastError();
        if (!error.isEmpty())
            throw platform::Error(error);
    }
}

} // namespace BookBatch
