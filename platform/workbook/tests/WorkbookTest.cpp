/*
 * Checks that Workbook::ReadFirstSheet turns a spreadsheet file into a sheet name, headers and
 * typed rows, and that Workbook::CellText turns one cell into text. A parameterised test holds an
 * .xls and an .xlsx fixture to the same expectations. The other tests put damaged copies of those
 * fixtures in a temporary directory and expect WorkbookError, or write a new workbook with
 * libxlsxwriter and read it back.
 */
#include "platform/workbook/Workbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

using platform::DateTime;
using platform::Variant;
using platform::VariantType;
using platform::Workbook;
using platform::WorkbookError;

namespace {

// The directory macro is joined to "/" at compile time, so the build must define it as a string
// literal.
QString Fixture(const char* name)
{
    return QStringLiteral(TALLY_WORKBOOK_FIXTURES "/") + QString::fromUtf8(name);
}

class FirstSheet : public ::testing::TestWithParam<const char*> {};

// Both formats give the same sheet: the first one in workbook order, the
// first row as headers (the empty header kept in its place), wholly empty
// rows dropped, each cell with the type it is stored with.
TEST_P(FirstSheet, ReadsCellsAsStored)
{
    const auto sheet = Workbook::ReadFirstSheet(Fixture(GetParam()));
    EXPECT_EQ(sheet.name, QStringLiteral("明细"));
    EXPECT_EQ(sheet.headers, (QStringList{QStringLiteral("存货编码"), QStringLiteral("Qty"), QStringLiteral("单价"),
                                           QStringLiteral("有效"), QStringLiteral("日期"), QString(),
                                           QStringLiteral("备注")}));
    // Asserted, not merely expected, because rows 0 to 2 are indexed below.
    ASSERT_EQ(sheet.rows.size(), 3);
    for (const auto& row : sheet.rows)
        EXPECT_EQ(row.size(), 7);

    const auto& r1 = sheet.rows[0];
    EXPECT_EQ(r1[0].Type(), VariantType::String);
    EXPECT_EQ(r1[0].ToString(), QStringLiteral("P001"));
    EXPECT_EQ(r1[1].Type(), VariantType::Double);
    EXPECT_EQ(r1[1].ToDouble(), 12.0);
    EXPECT_EQ(r1[2].ToDouble(), 5.5);
    EXPECT_TRUE(r1[3].ToBool());
    ASSERT_EQ(r1[4].Type(), VariantType::DateTime);
    EXPECT_EQ(r1[4].ToDateTime(), DateTime::FromDate(QDate(2026, 3, 1)));
    EXPECT_TRUE(r1[5].IsNull());
    EXPECT_EQ(r1[6].ToString(), QStringLiteral("第一行"));

    const auto& r2 = sheet.rows[1];
    EXPECT_EQ(r2[0].Type(), VariantType::Double);
    // The code is stored as the number 1001.0, and its text must come out without a decimal part.
    EXPECT_EQ(Workbook::CellText(r2[0]), QStringLiteral("1001"));
    EXPECT_EQ(r2[1].ToDouble(), 2.25);
    EXPECT_TRUE(r2[2].IsNull());
    EXPECT_FALSE(r2[3].ToBool());
    EXPECT_EQ(r2[4].ToDateTime(), DateTime::FromParts(QDate(2026, 3, 2), QTime(8, 30)));

    const auto& r3 = sheet.rows[2];
    EXPECT_EQ(r3[1].ToDouble(), -4.0);
    EXPECT_EQ(r3[2].ToDouble(), 0.000001);
    // Leading and trailing blanks belong to the stored text, so reading must not trim them.
    EXPECT_EQ(r3[6].ToString(), QStringLiteral("  有空格  "));
}

INSTANTIATE_TEST_SUITE_P(Formats, FirstSheet, ::testing::Values("reader.xls", "reader.xlsx"));

TEST(WorkbookCellText, GivesTextFieldsWhatTheCellShows)
{
    // Whole numbers lose the decimal part, and even 13 digits may not turn into an exponent. A
    // double holds 0.1 + 0.2 as slightly more than 0.3, yet the text has to be 0.3. A date without
    // a time gives the day alone.
    const struct {
        Variant cell;
        const char* text;
    } cases[] = {
        {Variant(12.0), "12"},
        {Variant(-3.0), "-3"},
        {Variant(6901234567890.0), "6901234567890"},
        {Variant(2.5), "2.5"},
        {Variant(0.1 + 0.2), "0.3"},
        {Variant(true), "TRUE"},
        {Variant::Null(), ""},
        {Variant(QStringLiteral("A-01")), "A-01"},
        {Variant(DateTime::FromDate(QDate(2026, 1, 31))), "2026-01-31"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Workbook::CellText(c.cell), QString::fromUtf8(c.text)) << c.text;
}

// Whatever cannot be read fails as a whole with a WorkbookError.
TEST(WorkbookErrors, UnreadableFilesFail)
{
    QTemporaryDir dir;
    // The file closes when the lambda returns, so its bytes are written before the path is used.
    // ASSERT would not compile here, as it needs a function returning void.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    QByteArray xlsx;
    {
        QFile f(Fixture("reader.xlsx"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        xlsx = f.readAll();
    }
    QByteArray xls;
    {
        QFile f(Fixture("reader.xls"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        xls = f.readAll();
    }
    // The .xlsx cut in half loses the zip directory, which sits at the end of the file; the .xls
    // keeps its first 1024 bytes.
    const QString paths[] = {
        dir.filePath(QStringLiteral("missing.xls")),
        write("text.xls", "存货编码,数量\nP001,1\n"),
        write("empty.xlsx", QByteArray()),
        write("cut.xlsx", xlsx.left(xlsx.size() / 2)),
        write("cut.xls", xls.left(1024)),
        write("zip.xlsx", QByteArray::fromHex("504b0304") + QByteArray(200, 'x')),
        Fixture("wide.xlsx"),
    };
    for (const QString& path : paths)
        EXPECT_THROW(Workbook::ReadFirstSheet(path), WorkbookError) << path.toStdString();
}

// A workbook written through libxlsxwriter (whose zip functions live in
// the same process) reads back.
TEST(WorkbookWriterBeside, BothZipLayersWork)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("written.xlsx"));
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(book, "表一");
    worksheet_write_string(ws, 0, 0, "PartCode", nullptr);
    worksheet_write_string(ws, 1, 0, "A001", nullptr);
    // Closing writes the file and frees book and ws, so it comes before the read and neither
    // pointer may be used afterwards.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    const auto sheet = Workbook::ReadFirstSheet(path);
    EXPECT_EQ(sheet.name, QStringLiteral("表一"));
    ASSERT_EQ(sheet.rows.size(), 1);
    EXPECT_EQ(sheet.rows[0][0].ToString(), QStringLiteral("A001"));
}

} // namespace
