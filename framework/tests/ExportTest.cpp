// Export of a list's grid: each format written and read back (the .xlsx
// workbook through a small zip reader), the file name endings, the save
// dialog and the shell's wait.

#include "framework/QXBrowseForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/testplugin/TestForms.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/GridView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>
#include <memory>
#include <zlib.h>

using frameworktest::ErrorOf;
using frameworktest::InProcessPlugin;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

// ---- a minimal zip reader (stored and deflated entries)

quint16 U16(const QByteArray& b, qsizetype at)
{
    // qFromLittleEndian on a raw pointer accepts an unaligned address, which matters because zip
    // fields follow names of arbitrary length. It does no bounds check: the caller must know that
    // the bytes exist.
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 U32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Unpacks one deflated entry in a single call. The size must be the unpacked length from the
// directory, because the buffer is allocated once and never grown; a failed start or an unfinished
// stream gives an empty array.
QByteArray Inflate(const QByteArray& data, quint32 size)
{
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream z{};
    // Negative window bits select a raw deflate stream. Zip entries carry no zlib header or
    // trailer, and with a positive value inflate would reject the first bytes.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return {};
    // The input pointer of z_stream is not const by default, hence the cast; inflate reads from
    // this buffer and writes to the other one.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    // Z_FINISH fits because the whole input and the whole output space are given at once. A size
    // that is too small ends in an error code instead of Z_STREAM_END, so a truncated entry is not
    // returned as if it were complete.
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return rc == Z_STREAM_END ? out : QByteArray();
}

// Entry name -> contents, from the central directory.
QMap<QString, QByteArray> ReadZip(const QByteArray& zip)
{
    QMap<QString, QByteArray> entries;
    // The end record stands behind the entries and the directory, so the search runs from the
    // back. Its signature could also turn up by chance in packed data further ahead.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    // 22 bytes is the length of the end record without its optional comment. A shorter tail gives
    // an empty map, and the lookups of the callers then find nothing.
    if (end < 0 || end + 22 > zip.size())
        return entries;
    const int count = U16(zip, end + 10);
    qsizetype at = U32(zip, end + 16);
    // Besides the count, the 46 fixed bytes of a directory header must fit and its signature must
    // match, so a wrong count or offset ends the walk early with the entries read so far.
    for (int i = 0; i < count && at + 46 <= zip.size() && U32(zip, at) == 0x02014b50u; ++i) {
        const int method = U16(zip, at + 10);
        const quint32 packed = U32(zip, at + 20);
        const quint32 size = U32(zip, at + 24);
        const int nameLength = U16(zip, at + 28);
        const int extra = U16(zip, at + 30);
        const int comment = U16(zip, at + 32);
        const quint32 local = U32(zip, at + 42);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        // The name and extra lengths are read again from the local header, because its extra field
        // may differ in length from the one in the directory. With a 10-byte name and no extra
        // field the data starts 40 bytes after the local header.
        const qsizetype data = local + 30 + U16(zip, local + 26) + U16(zip, local + 28);
        const QByteArray raw = zip.mid(data, packed);
        // Method 0 is stored data and is taken as it is; other methods are handed to Inflate as
        // deflate.
        entries.insert(name, method == 0 ? raw : Inflate(raw, size));
        // Steps over the fixed part and its three variable parts. A 15-byte name with neither
        // extra field nor comment moves the position by 61.
        at += 46 + nameLength + extra + comment;
    }
    return entries;
}

// Cell reference ("B3") -> value of the first sheet: texts (shared or
// inline) and numbers as written.
QMap<QString, QString> ReadSheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QMap<QString, QByteArray> zip = ReadZip(file.readAll());
    QStringList shared;
    {
        // One list item is added per text element, so the indexes agree with the cells as long as
        // a string is not split into several runs. If the part is absent, the reader stops with an
        // error on empty input and the list stays empty, which suits a workbook with inline texts.
        QXmlStreamReader xml(zip.value(QStringLiteral("xl/sharedStrings.xml")));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"t")
                shared << xml.readElementText();
    }
    QMap<QString, QString> cells;
    QXmlStreamReader xml(zip.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    // Both belong to the cell element read last and are used by the value or text element that
    // follows inside it.
    QString ref, type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"c") {
            ref = xml.attributes().value(QStringLiteral("r")).toString();
            type = xml.attributes().value(QStringLiteral("t")).toString();
        } else if (xml.name() == u"v") {
            const QString v = xml.readElementText();
            // With type "s" the value is an index: 1 means the second shared text. Otherwise the
            // written characters are kept, so a test can tell 3 from 3.00.
            cells.insert(ref, type == u"s" ? shared.value(v.toInt()) : v);
        } else if (xml.name() == u"t" && type == u"inlineStr") {
            cells.insert(ref, xml.readElementText());
        }
    }
    return cells;
}

// An unreadable file and an empty one both give an empty string, so the content checks on the
// result fail rather than crash.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The test list (QX_TestList, four rows) with captions set, DocType
// hidden, Qty shown with two decimals, and one DocNum that needs escaping.
struct ExportEnv {
    // The order of the members matters: the plugin needs the shell of the fixture, and destruction
    // runs in reverse, so the form goes before the plugin and the shell.
    PluginFixture env;
    InProcessPlugin in{*env.shell};
    std::unique_ptr<TTestBrowseForm> form;
    QTemporaryDir dir;

    ExportEnv()
    {
        // This runs before the form is prepared, so the form cannot load the old value. The text
        // holds markup characters, a tab and quotes, which the formats have to treat differently.
        env.server.Set(QStringLiteral("demo"))
            .Execute(QStringLiteral("UPDATE TTestList SET DocNum = ? WHERE DocEntry = 3"),
                     {Variant(QStringLiteral("<A&B>\t\"x\""))});
        form.reset(TQXCustomForm::Create<TTestBrowseForm>());
        form->SaveLayouts = false;
        bool canShow = true;
        form->PrepareModule(canShow);
        platform::ui::GridView& view = *form->GridView();
        view.ColumnByFieldName(QStringLiteral("DocEntry"))->SetCaption(QStringLiteral("编号"));
        view.ColumnByFieldName(QStringLiteral("DocNum"))->SetCaption(QStringLiteral("单号"));
        view.ColumnByFieldName(QStringLiteral("DocType"))->SetVisible(false);
        auto* qty = view.ColumnByFieldName(QStringLiteral("Qty"));
        qty->SetCaption(QStringLiteral("数量"));
        // The format makes the shown text differ from the value (3 is shown as 3.00), which lets
        // the tests see which of the two a format writes.
        qty->SetDisplayFormat(QStringLiteral("#,##0.00"));
    }
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

} // namespace

// Exports four times to the same base name. The formats 1 to 4 append their own endings, so the
// files do not overwrite one another.
TEST(Export, EachFormatHoldsTheVisibleColumnsAndTheRowsAsShown)
{
    ExportEnv e;
    TTestBrowseForm& f = *e.form;

    const QString xlsx = f.ExportGridTo(e.Path("list"), 1);
    EXPECT_EQ(xlsx, e.Path("list.xlsx"));
    const QMap<QString, QString> cells = ReadSheet(xlsx);
    EXPECT_EQ(cells.value(QStringLiteral("A1")), QStringLiteral("编号"));
    EXPECT_EQ(cells.value(QStringLiteral("B1")), QStringLiteral("单号"));
    EXPECT_EQ(cells.value(QStringLiteral("C1")), QStringLiteral("数量"));
    // The hidden column leaves no gap either: the quantity stands in C, directly after the
    // document number.
    EXPECT_FALSE(cells.contains(QStringLiteral("D1")));   // DocType is hidden
    EXPECT_EQ(cells.value(QStringLiteral("A2")), QStringLiteral("1"));
    EXPECT_EQ(cells.value(QStringLiteral("B2")), QStringLiteral("D001"));
    EXPECT_EQ(cells.value(QStringLiteral("C2")), QStringLiteral("3"));   // a number, not its text
    // Captions take sheet row 1, so list row 3 is sheet row 4. The XML reader has already undone
    // the escaping, so equality shows that the markup and the tab survived the round trip.
    EXPECT_EQ(cells.value(QStringLiteral("B4")), QStringLiteral("<A&B>\t\"x\""));
    EXPECT_EQ(cells.value(QStringLiteral("C5")), QStringLiteral("20"));
    EXPECT_FALSE(cells.contains(QStringLiteral("A6")));

    const QString html = ReadText(f.ExportGridTo(e.Path("list"), 2));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th>编号</th><th>单号</th><th>数量</th></tr>")));
    // HTML gets the display text, 3.00, where the workbook got the number 3.
    EXPECT_TRUE(html.contains(QStringLiteral("<td>D001</td><td class=\"r\">3.00</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;A&amp;B&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<A&B>")));
    // One caption row plus the four list rows.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 5);

    QFile xmlFile(f.ExportGridTo(e.Path("list"), 3));
    ASSERT_TRUE(xmlFile.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&xmlFile);
    QStringList captions;
    QList<QStringList> rows;
    // A cell is added to the row opened last, so the export must write a row element before its
    // cells; rows.last() on an empty list is invalid.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"Column")
            captions << xml.attributes().value(QStringLiteral("Caption")).toString();
        else if (xml.name() == u"Row")
            rows.append(QStringList());
        else if (xml.name() == u"Cell")
            rows.last() << xml.readElementText();
    }
    // Malformed XML also ends the loop above, so the error state is checked apart from the
    // collected data.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(captions, (QStringList{"编号", "单号", "数量"}));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[2], (QStringList{"3", "<A&B>\t\"x\"", "12.00"}));

    const QStringList lines = ReadText(f.ExportGridTo(e.Path("list"), 4)).split(u'\n');
    ASSERT_EQ(lines.size(), 6);   // caption line, four rows, the last line break
    EXPECT_EQ(lines[0], QStringLiteral("编号\t单号\t数量"));
    EXPECT_EQ(lines[3], QStringLiteral("3\t<A&B> \"x\"\t12.00"));
    EXPECT_EQ(lines[5], QString());
}

// The filter number decides the format, not the typed ending: "d.txt" with filter 2 becomes
// "d.html". A known ending is replaced whatever its case, an unknown one is kept ("g.data" becomes
// "g.data.txt"), and the unlisted filter 9 gives a workbook.
TEST(Export, AChosenEndingIsReplacedByTheFormatsExtension)
{
    ExportEnv e;
    const struct {
        const char* chosen;
        int filter;
        const char* written;
    } cases[] = {
        {"a.XLS", 1, "a.xlsx"},     {"b.xlsx", 1, "b.xlsx"}, {"c.Html", 2, "c.html"},
        {"d.txt", 2, "d.html"},     {"e.xml", 3, "e.xml"},   {"f", 4, "f.txt"},
        {"g.data", 4, "g.data.txt"}, {"h.XLSX", 9, "h.xlsx"},
    };
    for (const auto& c : cases) {
        const QString written = e.form->ExportGridTo(e.Path(c.chosen), c.filter);
        EXPECT_EQ(written, e.Path(c.written)) << c.chosen;
        EXPECT_TRUE(QFile::exists(written)) << c.chosen;
        // Wrapping one side in QByteArray compares the characters; two bare pointers would compare
        // addresses.
        EXPECT_FALSE(c.chosen != QByteArray(c.written) && QFile::exists(e.Path(c.chosen))) << c.chosen;
    }
    // No partial file stays beside the workbooks.
    EXPECT_EQ(QDir(e.dir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST(Export, TheSaveDialogOffersTheFourFormatsAndTheWaitEndsInEveryCase)
{
    ExportEnv e;
    TTestBrowseForm& f = *e.form;
    // The hook is static and outlives this test, so it is put back in the last line. The checks in
    // between are EXPECTs, which do not leave the function when they fail.
    const auto saved = TChildBrowseForm::RunExportDialog;
    QStringList filters;
    QString title, suffix;
    bool accept = false;
    QString chosen;
    // Starts at a value the shell should not report, so the later check for 0 also proves that the
    // hook ran.
    int waitInside = -1;
    // The locals are captured by reference: changing accept and chosen between the calls steers
    // the next dialog without setting the hook again.
    TChildBrowseForm::RunExportDialog = [&](QFileDialog& dialog, TChildBrowseForm::ExportChoice& choice) {
        filters = dialog.nameFilters();
        title = dialog.windowTitle();
        suffix = dialog.defaultSuffix();
        waitInside = e.env.shell->WaitCount();
        choice.fileName = chosen;
        choice.filterIndex = 1;
        return accept;
    };

    // Cancelled: nothing written, no wait.
    chosen = e.Path("cancelled.xlsx");
    f.ExportTo();
    EXPECT_EQ(title, QStringLiteral("导出文件"));
    EXPECT_EQ(suffix, QStringLiteral("xlsx"));
    EXPECT_EQ(filters, (QStringList{"导出到 Excel 文件(*.xlsx)", "导出到 HTML 文件(*.html)", "导出到 XML 文件(*.xml)",
                                    "导出到文本文件(*.txt)"}));
    EXPECT_EQ(waitInside, 0);
    EXPECT_FALSE(QFile::exists(chosen));

    accept = true;
    chosen = e.Path("chosen.xlsx");
    f.ExportTo();
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_EQ(e.env.shell->WaitCount(), 0);

    // A folder that does not exist: the error reaches the caller, the wait ends.
    chosen = e.Path("missing/folder/list.xlsx");
    const QString error = ErrorOf([&] { f.ExportTo(); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("导出文件 "))) << error.toStdString();
    // Shows that the wait is also released when the export leaves through an error.
    EXPECT_EQ(e.env.shell->WaitCount(), 0);
    TChildBrowseForm::RunExportDialog = saved;
}

TEST(Export, AFailedWorkbookLeavesNoPartialFile)
{
    ExportEnv e;
    // The name is taken by a folder: the finished workbook cannot be moved there.
    ASSERT_TRUE(QDir(e.dir.path()).mkdir(QStringLiteral("busy.xlsx")));
    const QString error = ErrorOf([&] { e.form->ExportGridTo(e.Path("busy.xlsx"), 1); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("导出文件 "))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(e.Path("busy.xlsx")).isDir());
    // The folder itself is not counted, as the listing is limited to files. Hidden is needed so
    // that a leftover with a leading dot would show.
    EXPECT_EQ(QDir(e.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}
