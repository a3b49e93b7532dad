/*
 * Keeps a local table of support requests and exchanges them with a web service over HTTP. A row
 * starts at status '0' once PostRequest has had an answer, goes to '1' when FetchAnswers stores a
 * reply, and to 'C' through MarkRead. Both exchanges go through Post, which builds the address
 * from the setting, and DefaultPost, which blocks in a local event loop. Errors of an exchange
 * come back as text, while the constructor and the plain database methods let theirs through to
 * the caller.
 */
#include "client/SupportRequests.h"

#include "client/ChildShell.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXFrameSettings.h"
#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "platform/core/TextCodec.h"
#include "platform/sql/Connection.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

using platform::DateTime;
using platform::Variant;

namespace {

constexpr int RequestTimeoutMs = 30000;

// Run at every start. IF NOT EXISTS leaves an existing table as it is, so a column added here
// would not reach databases already made.
const QString kCreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS demand ("
    "rid TEXT NOT NULL PRIMARY KEY, status TEXT, verno TEXT, puter TEXT, putdate DATETIME, putinfo TEXT, "
    "answerdate DATETIME, answerinfo TEXT)");

QString Trimmed(const QString& text)
{
    return text.trimmed();
}

// A LIKE pattern that finds text as written: the pattern characters of
// the search text are escaped.
QString ContainsPattern(const QString& text)
{
    QString escaped = text;
    // The backslash must be doubled first; done later, it would double the ones just put before %
    // and _. The text 50%_a becomes %50\%\_a%.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// An empty or unreadable date gives a default DateTime instead of an exception, so one bad value
// does not stop List from returning the other rows.
DateTime ToDate(const Variant& value)
{
    if (value.IsEmpty())
        return DateTime();
    try {
        return value.ToDateTime();
    } catch (const platform::Error&) {
        return DateTime();
    }
}

} // namespace

TSupportRequests::TSupportRequests(const QString& folder)
{
    const QString dir = folder.isEmpty() ? QDir(QXFrame::GetInstallPath()).filePath(QStringLiteral("env/data")) : folder;
    // SQLite makes a missing database file but not its folder, so the path has to exist before
    // Open.
    QDir().mkpath(dir);
    m_path = QDir(dir).filePath(QStringLiteral("recacce.db"));
    platform::sql::ConnectionDescriptor descriptor;
    descriptor.backend = platform::sql::Backend::SQLite;
    descriptor.database = m_path;
    m_db = platform::sql::Connection::Open(descriptor);
    m_db->Execute(kCreateTable);
}

// Defined here because the header only declares Connection, and unique_ptr needs the complete type
// to delete it.
TSupportRequests::~TSupportRequests() = default;

QString TSupportRequests::DatabasePath() const
{
    return m_path;
}

// The setting is read at each call, so a changed address counts from the next request. An empty
// QUrl is the one sign for every unusable value: blank, malformed, without a host, or with a
// scheme other than http and https. A bare host name is refused too, since without a scheme it
// parses as a path.
QUrl TSupportRequests::ServiceAddress()
{
    platform::Settings key(platform::SettingsScope::User, TChildShell::ClientRegPath);
    const QString text = key.ReadStringOrInit(AddressSetting, QString()).trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid() || url.host().isEmpty())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return QUrl();
    return url;
}

bool TSupportRequests::Configured()
{
    return !ServiceAddress().isEmpty();
}

QString TSupportRequests::NotConfiguredText()
{
    return QStringLiteral("尚未设置在线服务支持的服务地址（客户端设置 SupportAddress），无法连接服务支持。");
}

TSupportRequests::Contact TSupportRequests::LoadContact()
{
    platform::Settings key(platform::SettingsScope::User, QXFrame::UISettingsRegPath);
    Contact c;
    c.Linkman = key.ReadStringOrInit(QStringLiteral("Linkman"), QString());
    c.Phone = key.ReadStringOrInit(QStringLiteral("Phone"), QString());
    c.Email = key.ReadStringOrInit(QStringLiteral("Email"), QString());
    return c;
}

void TSupportRequests::SaveContact(const Contact& contact)
{
    platform::Settings key(platform::SettingsScope::User, QXFrame::UISettingsRegPath);
    key.WriteString(QStringLiteral("Linkman"), contact.Linkman);
    key.WriteString(QStringLiteral("Phone"), contact.Phone);
    key.WriteString(QStringLiteral("Email"), contact.Email);
    key.Flush();
}

QByteArray TSupportRequests::EncodeForm(const QList<std::pair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name);
        body += '=';
        // Percent-encoding works on the GBK bytes, so 中 goes out as %D6%D0, and an & or = inside a
        // value cannot be taken for a separator. Names are encoded from UTF-8, which makes no
        // difference for the ASCII names used here.
        body += platform::ToGbk(value, platform::Unmappable::Skip).toPercentEncoding();
    }
    return body;
}

QString TSupportRequests::DefaultPost(const QUrl& url, const QByteArray& body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // A stalled transfer is aborted after this time; finished is then emitted with an error set,
    // so the loop below still ends.
    request.setTransferTimeout(RequestTimeoutMs);
    QNetworkReply* reply = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is entered only while the reply is running, because a finished signal already
    // emitted would never quit it. User input is held back so that no click can start another
    // command or close the dialog during the wait.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Declared after manager and so destroyed before it. The manager is the reply's parent and
    // would otherwise delete it a second time.
    const std::unique_ptr<QNetworkReply> owned(reply);
    if (reply->error() != QNetworkReply::NoError)
        throw platform::IoError(reply->errorString());
    const QByteArray bytes = reply->readAll();
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
    if (type.contains(QLatin1String("utf-8")))
        return QString::fromUtf8(bytes);
    // Without utf-8 in the content type the answer is read as GBK, the encoding in which the form
    // values are sent.
    return platform::FromGbk(bytes);
}

QString TSupportRequests::Post(const QString& path, const QList<std::pair<QString, QString>>& fields)
{
    QUrl url = ServiceAddress();
    if (url.isEmpty())
        throw platform::Error(NotConfiguredText());
    // Only scheme, host and port of the setting survive: a path or query typed there is replaced,
    // so path must be absolute.
    url.setPath(path);
    url.setQuery(QString());
    return DefaultPost(url, EncodeForm(fields));
}

bool TSupportRequests::PostRequest(const Contact& contact, const QString& text, QString* error)
{
    try {
        if (!Configured())
            throw platform::Error(NotConfiguredText());
        // The rid is made here and both sent and stored; FetchAnswers later uses it to ask for the
        // answer. The time is likewise taken once, so the service and the table get the same
        // moment.
        const QString rid = QXUtils::NewGUIDString();
        const QDateTime now = QDateTime::currentDateTime();
        const QString computer = QXUtils::GetLocalComputerName();
        const QString answer = Post(PutPath, {
                                                 {QStringLiteral("rid"), rid},
                                                 {QStringLiteral("verno"), ProgramVersion},
                                                 {QStringLiteral("linkman"), Trimmed(contact.Linkman)},
                                                 {QStringLiteral("phone"), Trimmed(contact.Phone)},
                                                 {QStringLiteral("email"), Trimmed(contact.Email)},
                                                 {QStringLiteral("useip"), QXUtils::GetHostIPAddress(computer)},
                                                 {QStringLiteral("maca"), QXUtils::GetAdapterAddress(computer)},
                                                 {QStringLiteral("putdate"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                                                 {QStringLiteral("putinfo"), Trimmed(text)},
                                             });
        // The request is kept whatever the service answered.
        m_db->Execute(QStringLiteral("INSERT INTO demand (rid, status, verno, puter, putdate, putinfo) "
                                     "VALUES (?, '0', ?, ?, ?, ?)"),
                      {Variant(rid), Variant(ProgramVersion), Variant(Trimmed(contact.Linkman)),
                       Variant(DateTime::FromDateTime(now)), Variant(Trimmed(text))});
        // The row is stored by now, so a refused request also stays at '0' and is asked about by
        // FetchAnswers. An empty answer returns false with an empty *error, so callers must test
        // the result and not the text.
        if (answer != u"0") {
            if (error)
                *error = answer;
            return false;
        }
        return true;
    } catch (const platform::Error& e) {
        // Reached when Post throws, which leaves no row, but also when the insert fails after the
        // service has answered. False therefore does not prove that nothing was sent.
        if (error)
            *error = e.Message();
        return false;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

// For 1[answerdate/] D [/answerdate][answerinfo/]OK[/answerinfo], d0 is 1, d1 is 17 and i0 is 30,
// giving the date D, trimmed, and the text OK, untrimmed. The text runs to the closing marker at
// the very end, so it may contain that marker itself, but anything after the last marker makes the
// parse fail. On false, date and text are left untouched.
bool TSupportRequests::ParseAnswer(const QString& answer, QString& date, QString& text)
{
    static const QString dateOpen = QStringLiteral("[answerdate/]");
    static const QString dateClose = QStringLiteral("[/answerdate]");
    static const QString infoOpen = QStringLiteral("[answerinfo/]");
    static const QString infoClose = QStringLiteral("[/answerinfo]");
    const qsizetype d0 = answer.indexOf(dateOpen);
    const qsizetype d1 = d0 < 0 ? -1 : answer.indexOf(dateClose, d0 + dateOpen.size());
    const qsizetype i0 = answer.indexOf(infoOpen);
    if (d1 < 0 || i0 < 0 || !answer.endsWith(infoClose))
        return false;
    const qsizetype textStart = i0 + infoOpen.size();
    const qsizetype textEnd = answer.size() - infoClose.size();
    if (textEnd < textStart)
        return false;
    date = answer.mid(d0 + dateOpen.size(), d1 - d0 - dateOpen.size()).trimmed();
    text = answer.mid(textStart, textEnd - textStart);
    return true;
}

TSupportRequests::FetchResult TSupportRequests::FetchAnswers()
{
    FetchResult result;
    QStringList waiting;
    {
        // The rids are copied out and the statement is closed by the end of this block, so no read
        // is open on the table during the slow requests and updates below.
        platform::sql::Statement st = m_db->Query(QStringLiteral("SELECT rid FROM demand WHERE status = '0'"));
        while (st.Next())
            waiting << st.Value(0).ToString();
    }
    result.Waiting = int(waiting.size());
    if (waiting.isEmpty())
        return result;
    try {
        if (!Configured())
            throw platform::Error(NotConfiguredText());
        // An empty or malformed answer ends the walk, but the result keeps its counts: with five
        // rows waiting and the third malformed, Waiting is 5 and Answered at most 2.
        for (const QString& rid : waiting) {
            const QString answer = Post(GetPath, {{QStringLiteral("ccg"), QStringLiteral("1")}, {QStringLiteral("rid"), rid}});
            if (answer.isEmpty())
                throw platform::Error(QStringLiteral("服务支持的答复为空。"));
            // No answer yet: the row stays at '0' and is asked about again at the next fetch.
            if (!answer.startsWith(QLatin1Char('1')))
                continue;
            QString date, text;
            if (!ParseAnswer(answer, date, text))
                throw platform::Error(QStringLiteral("服务支持的答复格式不正确。"));
            m_db->Execute(QStringLiteral("UPDATE demand SET status = '1', answerdate = ?, answerinfo = ? WHERE rid = ?"),
                          {Variant(QXUtils::ParseDateText(date)), Variant(text), Variant(rid)});
            ++result.Answered;
        }
    } catch (const platform::Error& e) {
        result.Error = e.Message();
    } catch (const std::exception& e) {
        result.Error = QString::fromUtf8(e.what());
    }
    return result;
}

QList<TSupportRequests::Row> TSupportRequests::List(int top, const QString& search) const
{
    QString sql = QStringLiteral("SELECT rid, status, verno, puter, putdate, putinfo, answerdate, answerinfo FROM demand");
    QList<Variant> params;
    if (!search.isEmpty()) {
        // SQLite's LIKE has no escape character by default; without this clause the backslashes
        // from ContainsPattern would be matched as text.
        sql += QStringLiteral(" WHERE putinfo LIKE ? ESCAPE '\\'");
        params << Variant(ContainsPattern(search));
    }
    sql += QStringLiteral(" ORDER BY putdate DESC LIMIT ?");
    // Values bind by position, so the limit must be added after the search pattern. With no search
    // and top 0, the list holds just 100.
    params << Variant(top > 0 ? top : 100);
    QList<Row> rows;
    platform::sql::Statement st = m_db->Query(sql, params);
    while (st.Next()) {
        Row r;
        // The indexes follow the column order of the SELECT above; change both together.
        r.rid = st.Value(0).ToString();
        r.status = st.Value(1).ToString();
        r.verno = st.Value(2).ToString();
        r.puter = st.Value(3).ToString();
        r.putdate = ToDate(st.Value(4));
        r.putinfo = st.Value(5).ToString();
        r.answerdate = ToDate(st.Value(6));
        r.answerinfo = st.Value(7).ToString();
        rows << r;
    }
    return rows;
}

int TSupportRequests::WaitingCount() const
{
    return m_db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM demand WHERE status = '0'")).ToInt();
}

// Only the local row goes; the service is not told. A request deleted while waiting is no longer
// asked about.
void TSupportRequests::Delete(const QString& rid)
{
    m_db->Execute(QStringLiteral("DELETE FROM demand WHERE rid = ?"), {Variant(rid)});
}

void TSupportRequests::DeleteAll()
{
    m_db->Execute(QStringLiteral("DELETE FROM demand"));
}

bool TSupportRequests::MarkRead(const QString& rid)
{
    // The status test sits in the UPDATE itself, so a waiting row cannot be marked and drop out of
    // FetchAnswers, and a second call for the same rid returns false.
    return m_db->Execute(QStringLiteral("UPDATE demand SET status = 'C' WHERE rid = ? AND status = '1'"),
                         {Variant(rid)}) > 0;
}
