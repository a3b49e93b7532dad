#pragma once
// Support requests: the request database and the calls to the support
// web service, without any window (the two dialogs of UpDemInfoForm.h and
// UpDemHistoryForm.h use it).
//
// The request database is the SQLite file
// <GetInstallPath>/env/data/recacce.db with the one table `demand` (rid,
// status, verno, puter, putdate, putinfo, answerdate, answerinfo), made
// when missing. The service's base address (scheme and host, "http://..."
// or "https://...") is the client setting `SupportAddress`, empty by
// default: with no address nothing is sent and both commands say the
// service is not configured. Form fields are sent URL-encoded in GBK.
// Requests run synchronously inside the shell's wait bracket.

#include "client/ShellExport.h"

#include "platform/core/DateTime.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <utility>

namespace platform::sql {
class Connection;
}

class TALLY_SHELL_EXPORT TSupportRequests {
public:
    static inline const QString ProgramVersion = QStringLiteral("2013[7.13.23]");
    static inline const QString PutPath = QStringLiteral("/profile/putondemand.asp");
    static inline const QString GetPath = QStringLiteral("/profile/getdemand.asp");
    // The client setting that holds the base address.
    static inline const QString AddressSetting = QStringLiteral("SupportAddress");

    struct Row {
        QString rid, status, verno, puter;
        platform::DateTime putdate;
        QString putinfo;
        platform::DateTime answerdate;   // MSecs() 0 when there is no answer
        QString answerinfo;
    };
    struct Contact {
        QString Linkman, Phone, Email;
    };
    // What a fetch did: rows answered, and the error that stopped the walk
    // (empty when none).
    struct FetchResult {
        int Waiting = 0;
        int Answered = 0;
        QString Error;
    };

    // Opens (making when missing) the database in folder; by default the
    // client's <GetInstallPath>/env/data.
    explicit TSupportRequests(const QString& folder = QString());
    ~TSupportRequests();

    QString DatabasePath() const;
    // The base address from the client setting; empty when not configured.
    static QUrl ServiceAddress();
    static bool Configured();
    static QString NotConfiguredText();

    // The contact remembered for this user (Linkman, Phone, Email under
    // the user-interface settings key; written as empty when missing).
    static Contact LoadContact();
    static void SaveContact(const Contact& contact);

    // Sends one request and stores it with status "0" whatever the answer.
    // True when the service answered exactly "0"; false on any error
    // (network, database) with the reason in *error when given.
    bool PostRequest(const Contact& contact, const QString& text, QString* error = nullptr);
    // Asks the service for the answer of every waiting row ("0").
    FetchResult FetchAnswers();

    // At most top rows (100 when top <= 0), newest first, whose text holds
    // search (a plain text; empty: all).
    QList<Row> List(int top, const QString& search) const;
    int WaitingCount() const;
    void Delete(const QString& rid);
    void DeleteAll();
    // "1" (answered, unread) becomes "C"; other rows stay as they are.
    // True when the row changed.
    bool MarkRead(const QString& rid);

    // HTTP POST of a form body to url; the answer as text. Through
    // QNetworkAccessManager, waiting in a local event loop. Throws
    // platform::Error on failure.
    static QString DefaultPost(const QUrl& url, const QByteArray& body);
    // The form body: name=value pairs joined by "&", each value's GBK
    // bytes percent-encoded.
    static QByteArray EncodeForm(const QList<std::pair<QString, QString>>& fields);
    // Reads a "1" answer: its date and text. False when the markers are
    // missing.
    static bool ParseAnswer(const QString& answer, QString& date, QString& text);

private:
    QString Post(const QString& path, const QList<std::pair<QString, QString>>& fields);

    QString m_path;
    std::unique_ptr<platform::sql::Connection> m_db;
};
