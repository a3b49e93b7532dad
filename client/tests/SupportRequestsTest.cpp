// Support requests against a loopback HTTP server: the request database,
// the form fields in GBK, answers and their markers, the two dialogs.

#include "client/SupportRequests.h"
#include "client/UpDemHistoryForm.h"
#include "client/UpDemInfoForm.h"
#include "client/tests/DialogScript.h"
#include "testing/ShellFixture.h"

#include "platform/core/Settings.h"
#include "platform/core/TextCodec.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/Connection.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <deque>
#include <gtest/gtest.h>

namespace {

// A one-request-per-connection HTTP server on the loopback address that
// answers each POST with the next scripted body ("0" when none is left).
class LoopbackHttp {
public:
    struct Request {
        QString path;
        QByteArray body;
        // A form field decoded from its GBK bytes.
        QString Field(const QString& name) const
        {
            for (const QByteArray& pair : body.split('&')) {
                const qsizetype eq = pair.indexOf('=');
                if (QString::fromLatin1(pair.left(eq)) == name)
                    return platform::FromGbk(QByteArray::fromPercentEncoding(pair.mid(eq + 1)));
            }
            return QStringLiteral("<missing>");
        }
        QStringList Names() const
        {
            QStringList names;
            for (const QByteArray& pair : body.split('&'))
                names << QString::fromLatin1(pair.left(pair.indexOf('=')));
            return names;
        }
    };

    LoopbackHttp()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                auto* buffer = new QByteArray;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end);
                    qsizetype length = 0;
                    for (const QByteArray& line : head.split('\n'))
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toLongLong();
                    if (buffer->size() < end + 4 + length)
                        return;
                    Request r;
                    r.path = QString::fromLatin1(head.split(' ').value(1));
                    r.body = buffer->mid(end + 4, length);
                    requests.push_back(r);
                    QByteArray body = "0";
                    if (!answers.empty()) {
                        body = platform::ToGbk(answers.front());
                        answers.pop_front();
                    }
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                    buffer->clear();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                    delete buffer;
                    socket->deleteLater();
                });
            }
        });
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    QTcpServer server;
    std::deque<QString> answers;
    std::vector<Request> requests;
};

void SetAddress(const QString& address)
{
    platform::Settings key(platform::SettingsScope::User, TChildShell::ClientRegPath);
    key.WriteString(TSupportRequests::AddressSetting, address);
    key.Flush();
}

const TSupportRequests::Contact kContact{QStringLiteral(" 张三 "), QString(), QStringLiteral("z@example.com")};

class Support : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAddress(http.Address());
        requests = std::make_unique<TSupportRequests>(dir.path());
    }
    void TearDown() override { SetAddress(QString()); }

    QTemporaryDir dir;
    LoopbackHttp http;
    std::unique_ptr<TSupportRequests> requests;
};

TEST_F(Support, RequestIsSentAsGbkFormAndStoredWhateverTheAnswer)
{
    http.answers = {QStringLiteral("0"), QStringLiteral("ERR 服务忙")};
    QString error;
    EXPECT_TRUE(requests->PostRequest(kContact, QStringLiteral("  打印机无法连接 \n"), &error)) << error.toStdString();
    EXPECT_FALSE(requests->PostRequest(kContact, QStringLiteral("第二个问题"), &error));
    EXPECT_EQ(error, QStringLiteral("ERR 服务忙"));

    ASSERT_EQ(http.requests.size(), 2u);
    const LoopbackHttp::Request& sent = http.requests[0];
    EXPECT_EQ(sent.path, TSupportRequests::PutPath);
    EXPECT_EQ(sent.Names(), (QStringList{"rid", "verno", "linkman", "phone", "email", "useip", "maca", "putdate", "putinfo"}));
    EXPECT_EQ(sent.Field(QStringLiteral("linkman")), QStringLiteral("张三"));
    EXPECT_EQ(sent.Field(QStringLiteral("putinfo")), QStringLiteral("打印机无法连接"));
    EXPECT_EQ(sent.Field(QStringLiteral("verno")), QStringLiteral("2013[7.13.23]"));
    EXPECT_TRUE(sent.body.contains("linkman=%D5%C5%C8%FD"));   // GBK bytes of 张三
    EXPECT_EQ(QDateTime::fromString(sent.Field(QStringLiteral("putdate")), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid(), true);

    const auto rows = requests->List(0, QString());
    ASSERT_EQ(rows.size(), 2);
    for (const auto& row : rows) {
        EXPECT_EQ(row.status, QStringLiteral("0"));
        EXPECT_EQ(row.puter, QStringLiteral("张三"));
        EXPECT_EQ(row.verno, QStringLiteral("2013[7.13.23]"));
        EXPECT_EQ(row.rid.size(), 38);
    }
    EXPECT_EQ(rows[1].rid, sent.Field(QStringLiteral("rid")));
    EXPECT_EQ(requests->WaitingCount(), 2);
}

TEST_F(Support, NothingIsSentOrStoredWithoutAnAddressOrWhenTheServiceIsGone)
{
    for (const QString& address : {QString(), QStringLiteral("ftp://127.0.0.1"), QStringLiteral("not an address")}) {
        SetAddress(address);
        QString error;
        EXPECT_FALSE(requests->PostRequest(kContact, QStringLiteral("x"), &error));
        EXPECT_EQ(error, TSupportRequests::NotConfiguredText());
    }
    EXPECT_TRUE(http.requests.empty());
    EXPECT_TRUE(requests->List(0, QString()).isEmpty());

    // A network failure stores nothing either: the request was not made.
    SetAddress(http.Address());
    http.server.close();
    EXPECT_FALSE(requests->PostRequest(kContact, QStringLiteral("x")));
    EXPECT_TRUE(requests->List(0, QString()).isEmpty());
}

TEST_F(Support, FetchStoresAnswersAndStopsAtABadOne)
{
    EXPECT_EQ(requests->FetchAnswers().Waiting, 0);
    EXPECT_TRUE(http.requests.empty());

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(requests->PostRequest(kContact, QStringLiteral("问题 %1").arg(i)));
    http.requests.clear();
    http.answers = {QStringLiteral("1[answerdate/]2026-03-05[/answerdate][answerinfo/]请重启 [服务][/answerinfo]"),
                    QStringLiteral("0"), QStringLiteral("1 没有标记")};
    TSupportRequests::FetchResult result = requests->FetchAnswers();
    EXPECT_EQ(result.Waiting, 3);
    EXPECT_EQ(result.Answered, 1);
    EXPECT_FALSE(result.Error.isEmpty());
    ASSERT_EQ(http.requests.size(), 3u);
    EXPECT_EQ(http.requests[0].path, TSupportRequests::GetPath);
    EXPECT_EQ(http.requests[0].Names(), (QStringList{"ccg", "rid"}));
    EXPECT_EQ(http.requests[0].Field(QStringLiteral("ccg")), QStringLiteral("1"));

    int answered = 0;
    for (const auto& row : requests->List(0, QString())) {
        if (row.status == u"1") {
            ++answered;
            EXPECT_EQ(row.answerinfo, QStringLiteral("请重启 [服务]"));
            EXPECT_EQ(row.answerdate.ToQDateTime().date(), QDate(2026, 3, 5));
            EXPECT_FALSE(requests->MarkRead(QStringLiteral("nope")));
            EXPECT_TRUE(requests->MarkRead(row.rid));
        } else {
            EXPECT_FALSE(requests->MarkRead(row.rid));   // still waiting: unchanged
        }
    }
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(requests->WaitingCount(), 2);

    // An empty answer is an error too.
    http.answers = {QString()};
    EXPECT_FALSE(requests->FetchAnswers().Error.isEmpty());
}

TEST_F(Support, ListSearchesPlainTextNewestFirstUpToTheCount)
{
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(requests->PostRequest(kContact, i == 2 ? QStringLiteral("it's 50%_off") : QStringLiteral("问题 %1").arg(i)));
    // Distinct send times: the k-th request was sent on day k.
    {
        platform::sql::ConnectionDescriptor d;
        d.database = requests->DatabasePath();
        auto db = platform::sql::Connection::Open(d);
        db->Execute(QStringLiteral("UPDATE demand SET putdate = '2026-01-0' || rowid || ' 08:00:00'"));
    }
    const auto texts = [](const QList<TSupportRequests::Row>& rows) {
        QStringList out;
        for (const auto& r : rows)
            out << r.putinfo;
        return out;
    };
    EXPECT_EQ(texts(requests->List(0, QStringLiteral("it's"))), QStringList{"it's 50%_off"});
    EXPECT_EQ(texts(requests->List(0, QStringLiteral("%_"))), QStringList{"it's 50%_off"});
    EXPECT_TRUE(requests->List(0, QStringLiteral("0%off")).isEmpty());
    EXPECT_EQ(texts(requests->List(5, QString())), (QStringList{"问题 6", "问题 5", "问题 4", "问题 3", "it's 50%_off"}));
}

// ---- dialogs

class SupportDialogs : public Support {
protected:
    void SetUp() override
    {
        platform::Settings paths(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
        paths.WriteString(QStringLiteral("LocalAppData"), dir.path());
        paths.Flush();
        Support::SetUp();
        requests = std::make_unique<TSupportRequests>();
    }
    void TearDown() override
    {
        platform::Settings paths(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
        paths.DeleteKey();
        paths.Flush();
        Support::TearDown();
    }
    tallytest::ShellFixture env{tallytest::ConnectionKind::Local};
    dialogtest::DialogScript script;
};

TEST_F(SupportDialogs, RequestDialogChecksContactsAndRemembersThem)
{
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("env/data/recacce.db"))));
    std::unique_ptr<TUpDemInfoForm> form(TQXCustomForm::Create<TUpDemInfoForm>(*env.shell, nullptr, requests.get()));
    form->show();
    const struct {
        const char* linkman;
        const char* phone;
        const char* email;
        const char* note;
        const char* message;
    } cases[] = {
        {" ", "1", "", "x", "warning: 必须输入联系人。"},
        {"张三", " ", " ", "x", "warning: 必须输入联系电话或Email。"},
        {"张三", "", "z@example.com", "  ", "warning: 必须输入需求内容。"},
        {"张三", "", "z@example.com", "问题", "information: 您的问题已经成功提交,请等待答复。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        form->edLinkman->setText(QString::fromUtf8(c.linkman));
        form->edPhone->setText(QString::fromUtf8(c.phone));
        form->edEmail->setText(QString::fromUtf8(c.email));
        form->edNote->setPlainText(QString::fromUtf8(c.note));
        form->btnOkClick();
        EXPECT_EQ(script.Take(), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_EQ(form->result(), 1);
    EXPECT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(env.shell->WaitCount(), 0);

    // A failed send keeps the dialog open; the contact is remembered.
    http.answers = {QStringLiteral("9")};
    std::unique_ptr<TUpDemInfoForm> again(TQXCustomForm::Create<TUpDemInfoForm>(*env.shell, nullptr, requests.get()));
    EXPECT_EQ(again->edLinkman->text(), QStringLiteral("张三"));
    EXPECT_EQ(again->edEmail->text(), QStringLiteral("z@example.com"));
    again->edNote->setPlainText(QStringLiteral("再问"));
    again->btnOkClick();
    EXPECT_EQ(script.Take(), QStringList{"warning: 您的问题提交失败，请检查 Internet 连接是否有效。"});
    EXPECT_EQ(again->result(), 0);
    EXPECT_EQ(requests->List(0, QString()).size(), 2);
    form->resize(692, 333);
    EXPECT_TRUE(dialogtest::Render(again.get(), QStringLiteral("supportrequest")));
}

TEST_F(SupportDialogs, HistoryFetchesShowsStatusesAndDeletesAfterAsking)
{
    std::unique_ptr<TUpDemHistoryForm> form(TQXCustomForm::Create<TUpDemHistoryForm>(*env.shell));
    form->show();
    form->btnRefupClick();
    EXPECT_EQ(script.Take(), QStringList{"information: 没有需要刷新的问题记录。"});
    EXPECT_TRUE(http.requests.empty());

    ASSERT_TRUE(form->Requests().PostRequest(kContact, QStringLiteral("第一")));
    ASSERT_TRUE(form->Requests().PostRequest(kContact, QStringLiteral("第二")));
    http.answers = {QStringLiteral("1[answerdate/]2026-03-05[/answerdate][answerinfo/]答复[/answerinfo]"), QStringLiteral("0")};
    form->btnRefupClick();
    EXPECT_TRUE(script.Take().isEmpty());
    platform::ClientDataSet& list = form->List();
    ASSERT_EQ(list.RecordCount(), 2);
    QStringList statuses;
    for (list.First(); !list.Eof(); list.Next())
        statuses << list.FieldByName(QStringLiteral("status")).DisplayText();
    statuses.sort();
    EXPECT_EQ(statuses, (QStringList{"待阅", "提交"}));

    // A double click marks only the answered row read.
    ASSERT_TRUE(list.Locate(QStringLiteral("status"), platform::Variant(QStringLiteral("0"))));
    form->RowDoubleClick();
    ASSERT_TRUE(list.Locate(QStringLiteral("status"), platform::Variant(QStringLiteral("1"))));
    form->RowDoubleClick();
    ASSERT_TRUE(list.Locate(QStringLiteral("status"), platform::Variant(QStringLiteral("C"))));
    EXPECT_EQ(list.FieldByName(QStringLiteral("status")).DisplayText(), QStringLiteral("结案"));
    EXPECT_EQ(form->Requests().WaitingCount(), 1);
    EXPECT_TRUE(dialogtest::Render(form.get(), QStringLiteral("supporthistory")));

    // A failed fetch warns.
    http.answers = {QString()};
    form->btnRefupClick();
    EXPECT_EQ(script.Take(), QStringList{"warning: 网络连接失败，无法刷新提交问题的答复结果！"});

    // "删除全部" asks: no keeps the rows, yes deletes them.
    script.Answer({2, 1});
    form->SpeedButton1Click();
    EXPECT_EQ(form->Requests().List(0, QString()).size(), 2);
    form->SpeedButton1Click();
    EXPECT_TRUE(form->Requests().List(0, QString()).isEmpty());
    EXPECT_EQ(script.Take().size(), 2);
}

} // namespace
