// The list print form in a running shell: a list hands its rows to the
// real "PRTB" of bin/Lib/printbay.so, which chooses the object type's
// template from the server's catalogue and shows the padded rows.

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "platform/sql/Connection.h"
#include "platform/ui/ReportPreview.h"
#include "modules/printbay/tests/PrintFormFixture.h"
#include "testing/PluginFixture.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

using platform::Variant;

namespace {

// The same number has to appear in the granted right, the "O" request and the catalogue row; it is
// what ties the template to the list.
constexpr int ListType = 3521;
// Used twice: as the key of the catalogue row and, with .prm added, as the name of the template
// file.
const QString TemplateId = QStringLiteral("{7D1C2E4A-1111-4B2C-9D3E-000000000001}");

// Rows numbered from 1, so a row's key equals its position and filler keys are easy to predict.
QByteArray ListPacket(int rows)
{
    platform::ClientDataSet ds;
    ds.GetFieldDefs().Add(QStringLiteral("RowID"), platform::FieldType::Integer);
    ds.GetFieldDefs().Add(QStringLiteral("Name"), platform::FieldType::String, 40);
    ds.CreateDataSet();
    for (int i = 1; i <= rows; ++i) {
        ds.Append();
        ds.FieldByName(QStringLiteral("RowID")).SetAsInteger(i);
        ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("行%1").arg(i));
        ds.Post();
    }
    // Folds the appended rows into the base data before encoding, so the packet carries plain rows
    // and no pending inserts.
    ds.MergeChangeLog();
    return platform::EncodeBinaryPacket(ds.Data());
}

// A template of one data band over frxDBData printing RowID and Name, ten
// rows a page.
void WriteTemplate(const QString& file)
{
    platform::report::Report report;
    platform::report::Band band;
    band.type = platform::report::BandType::MasterData;
    // The expressions below name the same dataset; band and texts must agree on it for the band to
    // print these rows.
    band.dataSet = QStringLiteral("frxDBData");
    band.height = 60;
    platform::report::ReportObject id;
    id.w = 200;
    id.h = 60;
    id.text = QStringLiteral("[<frxDBData.\"RowID\">]");
    id.expandValues = true;
    // Copied from the id object, so height and expandValues carry over and only position, width
    // and text are set anew.
    platform::report::ReportObject name = id;
    name.x = 300;
    name.w = 600;
    name.text = QStringLiteral("[<frxDBData.\"Name\">]");
    band.objects << id << name;
    report.Definition().bands << band;
    // Written without quotes, since a quoted number is read as no page size. AddNullRow is left
    // out, which leaves filler rows on.
    report.AddVariable(QStringLiteral("自定义"), QStringLiteral("PageItemCount"), QStringLiteral("10"));
    report.SaveToFile(file);
}

// Adds to the shared fixture the right for the list type and a typed way to the preview.
class PrtBrowseForm : public printtest::PrintForms {
protected:
    void SetUp() override
    {
        PrintForms::SetUp();
        // A skip or fatal failure in the base only returns from the base, and env may then not
        // exist. Without this check the next line would use a null pointer.
        if (IsSkipped() || HasFatalFailure())
            return;
        env->GrantRight(ListType);
    }
    // Gives null when the form has no such child, so callers assert the result before using it.
    platform::ui::ReportPreview* Preview(int handle)
    {
        return Child<platform::ui::ReportPreview>(handle, "frxPreview");
    }
};

} // namespace

// Runs the same list through one form twice: first with an empty catalogue, then with a template
// in place, and then renders once more to see that the result is stable.
TEST_P(PrtBrowseForm, ListRowsPaddedToWholePagesWithTheCataloguesTemplate)
{
    // The first request of a type without templates: the placeholder.
    const int handle = env->Open(QStringLiteral("PRTB"), 0, QStringLiteral("O"), QStringLiteral("销售订单列表"),
                                 Variant(ListType));
    ASSERT_GT(handle, 0);
    auto* label = env->Form(handle)->findChild<QLabel*>(QStringLiteral("plTName"));
    ASSERT_TRUE(label);
    // 23 rows on purpose: with ten a page the last page is left seven short.
    Send(handle, QStringLiteral("D"), QStringLiteral("DATA"), Variant(ListPacket(23)));
    Send(handle, QStringLiteral("R"), QStringLiteral("KeyFieldName"), Variant(QStringLiteral("RowID")));
    // The catalogue has no row for this type yet, so the form falls back to the placeholder name.
    EXPECT_EQ(label->text(), QStringLiteral("打印模板：无打印模板"));

    // The catalogue and the server's copy of a real template.
    {
        // The block closes this connection to the environment database before the form is asked to
        // look there again.
        platform::sql::ConnectionDescriptor d;
        d.database = env->server.settings.CommonAppData + QStringLiteral("/env/verize_CH.db");
        auto envdb = platform::sql::Connection::Open(d);
        envdb->Execute(QStringLiteral("INSERT INTO TPrintTemplates (TemplatesID, ObjType, IndexNo, TemplatesName) "
                                      "VALUES (?, ?, 1, '订单列表')"),
                       {Variant(TemplateId), Variant(ListType)});
    }
    const QString folder = env->server.core->GetTemplatePath();
    QDir().mkpath(folder);
    // The row alone is not enough: the file must lie in the server's template folder under the
    // row's id.
    WriteTemplate(QDir(folder).filePath(TemplateId + QStringLiteral(".prm")));

    // Again from the same list: the shell hands "O" to the same form.
    Send(handle, QStringLiteral("O"), QStringLiteral("销售订单列表"), Variant(ListType));
    // The same 23 rows, now as XML text and under a lower-case name: the form takes either
    // encoding and ignores case here and in "keyfieldname" below.
    Send(handle, QStringLiteral("D"), QStringLiteral("data"), Variant(QString::fromUtf8(
        platform::EncodeXmlPacket(platform::DecodeBinaryPacket(ListPacket(23))))));
    Send(handle, QStringLiteral("RD"), QString(), Variant());
    Send(handle, QStringLiteral("R"), QStringLiteral("keyfieldname"), Variant(QStringLiteral("RowID")));
    EXPECT_EQ(label->text(), QStringLiteral("打印模板：订单列表"));
    platform::ui::ReportPreview* preview = Preview(handle);
    ASSERT_TRUE(preview && preview->Model());
    const QString dump = preview->Model()->Dump();
    // The blank in front makes the match start at the printed text; the last real row must be
    // there beside the fillers.
    EXPECT_TRUE(dump.contains(QStringLiteral(" 行23"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral(" 30\n"))) << "seven filler rows, keys 24 to 30";
    // The padding stops at the page boundary: 30 is the last key.
    EXPECT_FALSE(dump.contains(QStringLiteral(" 31\n")));

    // A second rendering keeps 30 rows; the server's file is kept locally.
    Send(handle, QStringLiteral("R"), QStringLiteral("KeyFieldName"), Variant(QStringLiteral("RowID")));
    // The whole dump is compared, so fillers piling up or keys shifting on a repeated "R" would
    // fail here.
    EXPECT_EQ(preview->Model()->Dump(), dump);

    if (const QByteArray dir = qgetenv("TALLY_RENDER_DIR"); !dir.isEmpty()) {
        env->Form(handle)->resize(900, 700);
        env->Form(handle)->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("prtb-list.png")));
    }
}

// One report per record ("S" "MPRINT"): the record list in "WHERE", the
// rows of all records in "DATA"; navigation shows each record's rows.
TEST_P(PrtBrowseForm, MultiRecordModeShowsEachRecordsRows)
{
    // Opened before the catalogue has a template; the "O" is sent again below once the row and the
    // file exist.
    const int handle = env->Open(QStringLiteral("PRTB"), 0, QStringLiteral("O"), QStringLiteral("支票套打"),
                                 Variant(ListType));
    ASSERT_GT(handle, 0);
    {
        platform::sql::ConnectionDescriptor d;
        d.database = env->server.settings.CommonAppData + QStringLiteral("/env/verize_CH.db");
        auto envdb = platform::sql::Connection::Open(d);
        envdb->Execute(QStringLiteral("INSERT INTO TPrintTemplates (TemplatesID, ObjType, IndexNo, TemplatesName) "
                                      "VALUES (?, ?, 1, '支票')"),
                       {Variant(TemplateId), Variant(ListType)});
    }
    const QString folder = env->server.core->GetTemplatePath();
    QDir().mkpath(folder);
    WriteTemplate(QDir(folder).filePath(TemplateId + QStringLiteral(".prm")));

    // One row per report to print, holding just the key that links it to the detail rows.
    platform::ClientDataSet records;
    records.GetFieldDefs().Add(QStringLiteral("CheckID"), platform::FieldType::Integer);
    records.CreateDataSet();
    for (int id : {7, 8, 9}) {
        records.Append();
        records.FieldByName(QStringLiteral("CheckID")).SetAsInteger(id);
        records.Post();
    }
    records.MergeChangeLog();
    platform::ClientDataSet rows;
    rows.GetFieldDefs().Add(QStringLiteral("CheckID"), platform::FieldType::Integer);
    rows.GetFieldDefs().Add(QStringLiteral("RowID"), platform::FieldType::Integer);
    rows.GetFieldDefs().Add(QStringLiteral("Name"), platform::FieldType::String, 40);
    rows.CreateDataSet();
    int rowId = 0;
    // Record 8 appears twice, so its report must show two rows while 7 and 9 show one each. RowID
    // runs on over all records, from 1 to 4.
    for (int id : {7, 8, 8, 9}) {
        rows.Append();
        rows.FieldByName(QStringLiteral("CheckID")).SetAsInteger(id);
        rows.FieldByName(QStringLiteral("RowID")).SetAsInteger(++rowId);
        rows.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("支票%1").arg(id));
        rows.Post();
    }
    rows.MergeChangeLog();

    Send(handle, QStringLiteral("O"), QStringLiteral("支票套打"), Variant(ListType));
    Send(handle, QStringLiteral("S"), QStringLiteral("mprint"), Variant(QStringLiteral("CheckID")));   // ignored: case
    // The value names the field that both packets share; rows are assigned to a record by an equal
    // CheckID.
    Send(handle, QStringLiteral("S"), QStringLiteral("MPRINT"), Variant(QStringLiteral("CheckID")));
    Send(handle, QStringLiteral("D"), QStringLiteral("DATA"), Variant(platform::EncodeBinaryPacket(rows.Data())));
    Send(handle, QStringLiteral("D"), QStringLiteral("WHERE"), Variant(platform::EncodeBinaryPacket(records.Data())));
    // Sent after both packets, so that the record list and the rows are there when the report is
    // rendered.
    Send(handle, QStringLiteral("R"), QStringLiteral("KeyFieldName"), Variant(QStringLiteral("RowID")));

    platform::ui::ReportPreview* preview = Preview(handle);
    ASSERT_TRUE(preview && preview->Model());
    // Takes a new dump at each call, so it follows the navigation. The last word of each matching
    // line is the printed name; fillers have no name and drop out.
    const auto names = [&] {
        QStringList found;
        for (const QString& line : preview->Model()->Dump().split(u'\n'))
            if (line.contains(QStringLiteral("支票")))
                found << line.section(u' ', -1);
        return found;
    };
    // Rendering starts on the first record, and only its own row is shown although the packet
    // holds four.
    EXPECT_EQ(names(), QStringList{QStringLiteral("支票7")});
    QWidget* next = env->Form(handle)->findChild<QWidget*>(QStringLiteral("sbNext"));
    QWidget* first = env->Form(handle)->findChild<QWidget*>(QStringLiteral("sbFrist"));
    ASSERT_TRUE(next && first);
    // Visibility is asked relative to the form, so the answer does not depend on the shell window
    // being on screen.
    EXPECT_TRUE(next->isVisibleTo(env->Form(handle)));
    EXPECT_TRUE(next->isEnabled());
    // On the first record there is nothing to go back to, so this button is off while the next one
    // is on.
    EXPECT_FALSE(first->isEnabled());
    // Calls the button's handler by name and directly, so the new page can be checked at once
    // without waiting for events.
    QMetaObject::invokeMethod(next, "OnClick");
    EXPECT_EQ(names(), (QStringList{QStringLiteral("支票8"), QStringLiteral("支票8")}));
    QMetaObject::invokeMethod(next, "OnClick");
    EXPECT_EQ(names(), QStringList{QStringLiteral("支票9")});
    // Record 9 is the last of the three, so moving on is switched off.
    EXPECT_FALSE(next->isEnabled());
}

// A parameterised suite runs only when instantiated; this creates each test once for every backend
// the helper lists.
PRINTTEST_BACKENDS(PrtBrowseForm);
