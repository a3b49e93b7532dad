#pragma once
// Creation of the demo account set for the installer (CreateDemoDate).
//
// The demo file CommonAppData/demochineseNWA.qbk (an account-set backup
// file the build writes from setup/demodata) is restored into a new
// account set "Orvex" + YYYYMMDDHHNNSSZZZ by AccountSetCreation on the data
// source the connection probe finds (PGSQL, or SQLITE for the embedded
// default); every user's password is cleared; the demo user must then log
// in through a server session without a password; last, the new row
// replaces an earlier demo row (DBCode "0000") of the account-set list,
// while every other set stays listed. A failure from the creation on
// deletes the new set (database or file, list row, password setting).

#include "setup/ConnectionProbe.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace DemoAccountSet {

inline const QString DemoFileName = QStringLiteral("demochineseNWA.qbk");
inline const QString DemoCode = QStringLiteral("0000");
inline const QString DemoDesc = QStringLiteral("演示账套");
inline const QString DemoUser = QStringLiteral("Administrator");

// The progress as the installer sees it: a step counter, the expected
// total (1500 until it is known) and the last position; the position is
// counter × 100 / total rounded half away from zero, never going back and
// at most 100.
class DemoProgress {
public:
    using Sink = std::function<void(const QString& text, int position, int maximum)>;
    explicit DemoProgress(Sink sink) : m_sink(std::move(sink)) {}

    int Counter() const { return m_counter; }
    void SetTotal(int total) { m_total = total > 0 ? total : 1; }
    int Position() const;

    // The text at the current position (maximum 100).
    void Say(const QString& text);
    // Counter + 1, then the text.
    void Step(const QString& text);
    // Counter + 1; the text only when the position changed.
    void Tick(const QString& text);
    // Counter + 1 alone.
    void Count() { ++m_counter; }
    // A call with a position and maximum of its own ("正在创建数据库文件..." at 0 of 0).
    void Raw(const QString& text, int position, int maximum);
    // The final texts: the positions after the last one up to 100, then
    // "完成演示账套安装。" at 100.
    void Finish();

private:
    Sink m_sink;
    int m_counter = 1;
    int m_total = 1500;
    int m_last = 0;
};

// "Orvex" + the moment as YYYYMMDDHHNNSSZZZ; while taken(name) holds, the
// next number of a counter (1, 2, ...) is appended to the name as it stands.
QString DemoDatabaseName(const QDateTime& now, const std::function<bool(const QString&)>& taken);

// The whole creation; 1 or -1. programFolder holds the server's templates
// (the library's folder: it lies beside tallyhost).
int CreateDemo(const std::optional<QString>& server, const QString& user, const QString& password,
               const QString& programFolder, DemoProgress& progress);

} // namespace DemoAccountSet
