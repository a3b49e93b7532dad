// The .prm definition file and the .fp3 prepared-report file: round trips
// byte for byte, and refusals that name the file and the position.

#include "platform/core/Errors.h"
#include "platform/report/PrmFormat.h"
#include "platform/report/Report.h"
#include "platform/report/tests/ReportTestUtil.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// EXPECT instead of ASSERT, since a fatal assertion can only be used in a function returning void.
// A missing fixture is recorded as a failure and the caller goes on with empty bytes.
QByteArray Fixture(const char* name)
{
    QFile f(QStringLiteral(TALLY_REPORT_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Turns a refused read into its message, so a table of cases can check the wording. Input that is
// read without complaint gives "accepted", which contains none of the expected texts and so fails
// the case; an exception of another type passes through and fails the whole test.
QString Refusal(const QByteArray& bytes)
{
    try {
        ReadDefinition(bytes, QStringLiteral("t.prm"));
    } catch (const platform::FormatError& e) {
        return e.Message();
    }
    return QStringLiteral("accepted");
}

} // namespace

TEST(ReportPrm, RoundTripsByteForByte)
{
    const QByteArray bytes = Fixture("ledger.prm");
    const ReportDefinition d = ReadDefinition(bytes, QStringLiteral("ledger.prm"));
    ASSERT_EQ(d.bands.size(), 5);
    EXPECT_EQ(d.bands[1].condition, QStringLiteral("<frxDBData.\"PrintGroup\">"));
    EXPECT_EQ(d.categories[0].name, QStringLiteral("自定义"));
    EXPECT_EQ(d.page.fontFamily, QStringLiteral("Arial"));
    // Equality with the fixture's bytes pins the writer's whole layout, including attribute order
    // and white space, so a change to the writer's output shows up here even when the definition
    // still reads back the same.
    EXPECT_EQ(WriteDefinition(d), bytes);

    ReportDefinition packed = d;
    // The flag alone selects the packed form on writing. The reader recognises that form from the
    // bytes and sets the flag again, which is what lets the second write reproduce the same packed
    // bytes.
    packed.compressed = true;
    const QByteArray zipped = WriteDefinition(packed);
    EXPECT_TRUE(zipped.startsWith("TPRMZ1"));
    const ReportDefinition back = ReadDefinition(zipped, QStringLiteral("z.prm"));
    EXPECT_TRUE(back.compressed);
    EXPECT_EQ(WriteDefinition(back), zipped);
}

TEST(ReportPrm, RefusesForeignFilesNamingThePosition)
{
    const QByteArray good = Fixture("ledger.prm");
    // Positions in the messages point at the end of the offending tag: <report version="2"/> is 21
    // characters long, hence column 21, and " <sheet/>" with its leading blank ends at column 9.
    // Only the first case also checks the file name, which Refusal passes in as t.prm.
    const struct {
        QByteArray bytes;
        const char* expected;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<report version=\"2\"/>", "t.prm”第 2 行第 21 列：不支持的版本 2"},
        {"<report version=\"1\">\n <page/>\n <sheet/>\n</report>", "第 3 行第 9 列：未知的元素 sheet"},
        {"<report version=\"1\"><band type=\"MasterData\" colour=\"1\"/></report>", "未知属性 colour"},
        {"<report version=\"1\"><band type=\"Footer\"/></report>", "未知的数据带类型“Footer”"},
        {good.left(good.size() / 2), "文件不完整（被截断）"},
        {"<report version=\"1\"><page width=\"abc\"/></report>", "属性 width 须为整数"},
        {"<report version=\"1\"><dataset name=\"a\"></report>", "XML 格式有误"},
        {"<report version=\"1\"><band/></report>", "未知的数据带类型“”"},
        {"<report version=\"1\" encrypted=\"1\"/>", "已加密"},
        {"TPRME1xxxx", "已加密"},
        {"TPRMZ1\xff\xff\xff\xffxx", "压缩的内容有误"},
        {"", "文件不完整"},
        {"<report/>", "缺少版本号"},
    };
    for (const auto& c : cases) {
        const QString message = Refusal(c.bytes);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << message.toStdString();
    }
}

TEST(ReportPrm, AFailedLoadKeepsTheDefinition)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.prm"), bad = dir.filePath("bad.prm");
    QFile(good).remove();
    {
        // The inner scope closes the file, and so flushes it, before LoadFromFile opens it by
        // name.
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Fixture("ledger.prm"));
    }
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<report version=\"1\"><oops/></report>");
    }
    Report report;
    report.LoadFromFile(good);
    EXPECT_THROW(report.LoadFromFile(bad), platform::FormatError);
    // The five bands are those of the good file: the failed load must not have cleared or partly
    // replaced the definition.
    EXPECT_EQ(report.Definition().bands.size(), 5);
    // A file that cannot be opened is an IoError, distinct from the FormatError for content that
    // cannot be read.
    EXPECT_THROW(report.LoadFromFile(dir.filePath("missing.prm")), platform::IoError);
}

TEST(ReportPrm, PreparedReportRoundTripsByteForByte)
{
    auto data = reporttest::MakeDataSet({{"A", platform::FieldType::String}}, {{"甲"}, {"乙"}});
    Report report;
    report.Definition() = ReadDefinition(Fixture("ledger.prm"), QStringLiteral("ledger.prm"));
    ReportObject pic;
    pic.type = ObjectType::Picture;
    pic.w = pic.h = 50;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The buffer writes the PNG straight into pic.picture, so the save has to come before pic is
    // copied into the band.
    QBuffer buffer(&pic.picture);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    report.Definition().bands[0].objects << pic;
    // The name has to be the one the ledger definition uses in its expressions, such as
    // <frxDBData."PrintGroup">.
    report.BindDataSet("frxDBData", data.get());
    ASSERT_TRUE(report.Prepare());
    const QByteArray saved = report.Prepared().Save();
    PageModel loaded;
    loaded.Load(saved, "r.fp3");
    EXPECT_EQ(loaded.Dump(), report.Prepared().Dump());
    EXPECT_EQ(loaded.Save(), saved);
    EXPECT_EQ(loaded.Images().size(), 1);

    // Three kinds of damage: the last 3 bytes cut off, the first four bytes replaced, and one byte
    // too many at the end. So the loader has to check the length in both directions as well as the
    // opening bytes.
    for (const QByteArray& damaged : {saved.left(saved.size() - 3), QByteArray("TPRQ") + saved.mid(4), saved + "x"}) {
        // Each round starts from a filled copy, so the Dump comparison shows that a refused load
        // leaves the earlier content in place.
        PageModel m = loaded;
        EXPECT_THROW(m.Load(damaged, "r.fp3"), platform::FormatError);
        EXPECT_EQ(m.Dump(), loaded.Dump());
    }
}
