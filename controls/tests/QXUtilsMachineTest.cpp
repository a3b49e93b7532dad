#include "controls/QXUtils.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <gtest/gtest.h>

using namespace QXUtils;

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString Loopback = QString::fromUtf16(LoopbackAdapterAddress);

} // namespace

TEST(QXUtilsMachine, AdapterSelection)
{
    const QString a = "00-1A-2B-3C-4D-5E";
    const QString b = "00-1A-2B-3C-4D-5F";
    struct Case {
        QStringList listed;
        QString expected;
    } cases[] = {
        {{}, Loopback},                              // no adapter
        {{Loopback}, Loopback},                      // only the loopback adapter
        {{Loopback, Loopback}, Loopback},
        {{a, b}, b},                                 // the one enumerated last
        {{a, Loopback}, a},                          // the loopback value is skipped
        {{Loopback, a, Loopback}, a},
        {{b, Loopback, a}, a},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectAdapterAddress(c.listed), c.expected) << c.listed.join(u',').toStdString();
}

TEST(QXUtilsMachine, AdapterAddressForm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"b2:5a:44:0c:c4:ee", "B2-5A-44-0C-C4-EE"},
        {"02:FC:00:00:00:01", "02-FC-00-00-00-01"},
        {"00:00:00:00:00:00", ""},                 // no hardware address
        {"", ""},
        {"02:fc:00:00:00", ""},                    // not six bytes
        {"80:00:02:08:fe:80:00:00:00:00:00:00:00:00:00:00:00:00:00:01", ""},
        {"zz:fc:00:00:00:01", ""},
        {"2:fc:00:00:00:01", ""},
    };
    for (const auto& [hardware, expected] : cases)
        EXPECT_EQ(FormatAdapterAddress(QString::fromLatin1(hardware)), expected) << hardware;
}

TEST(QXUtilsMachine, ThisComputer)
{
    static const QRegularExpression form(QStringLiteral("^[0-9A-F]{2}(-[0-9A-F]{2}){5}$"));
    const QString address = GetAdapterAddress(GetLocalComputerName());
    EXPECT_TRUE(form.match(address).hasMatch()) << address.toStdString();
    EXPECT_EQ(GetAdapterAddress(), address);

    const QString name = GetLocalComputerName();
    EXPECT_LE(name.size(), 15);
    EXPECT_EQ(name, name.toUpper());
    EXPECT_FALSE(name.contains(u'.'));
    EXPECT_EQ(name.isEmpty(), QSysInfo::machineHostName().isEmpty());
}

TEST(QXUtilsMachine, HostAddress)
{
    EXPECT_EQ(GetHostIPAddress("localhost"), "127.0.0.1");
    EXPECT_EQ(GetHostIPAddress("127.0.0.1"), "127.0.0.1");
    // Names that cannot be host names are refused before any lookup is sent.
    EXPECT_EQ(GetHostIPAddress("no such host"), "");
    EXPECT_EQ(GetHostIPAddress("bad..name"), "");
}
