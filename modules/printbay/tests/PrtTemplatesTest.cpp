// The template commands both print forms share, driven through their
// toolbar in a running shell: the placeholder of a type without templates,
// design, new, rename, save as, export, delete down to the placeholder,
// the remembered choice of this client, the document form's import
// question, and the commands a user without full rights does not get.

#include "modules/printbay/tests/PrintFormFixture.h"
#include "platform/ui/ReportDesigner.h"
#include "testing/MessageDialogScript.h"
#include "testing/ModalSteps.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

using platform::FieldType;
using platform::Variant;

namespace {

constexpr int ListType = 3521;
const QString Title = QStringLiteral("销售订单列表");

// Questions answered in order; every message is kept.
class Messages final : public tallytest::MessageDialogScript {
public:
    // Entries have the form kind:text, in the order the messages appeared, so a test can check the
    // wording as well as the number of messages.
    QStringList seen;

protected:
    // A question takes the next scripted answer, or 2, which means no, when none is left. Other
    // kinds return 1 and use up no answer, so a warning between two questions does not shift the
    // script.
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u':' + text;
        return kind == u"question" ? NextAnswer(2) : 1;
    }
};

// The name dialog answered with name.
tallytest::ModalSteps::Step Name(const QString& name, QString* initial = nullptr)
{
    // The step runs later, when the dialog appears, so name and the pointer are captured by value.
    // The string behind initial must still exist then; the tests declare it before the steps.
    return {QStringLiteral("PrtStyleDlgForm"), [name, initial](QDialog& d) {
                auto* edit = d.findChild<QLineEdit*>(QStringLiteral("edValue"));
                if (initial)
                    *initial = edit->text();
                // The proposed text was read above, because this call overwrites it.
                edit->setText(name);
                QMetaObject::invokeMethod(d.findChild<QWidget*>(QStringLiteral("btnOk")), "click");
            }};
}

// A file dialog accepted with file; proposed gets the name it offered.
tallytest::ModalSteps::Step File(const char* dialog, const QString& file, QString* proposed = nullptr)
{
    return {QLatin1String(dialog), [file, proposed](QDialog& d) {
                // The cast holds only for a QFileDialog, so the dialog name passed in must belong
                // to one. Reading fileNameEdit also needs Qt's own dialog, as a native one has no
                // such child widget.
                auto& fd = static_cast<QFileDialog&>(d);
                if (proposed)
                    *proposed = fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                fd.selectFile(file);
                // QFileDialog::accept is protected, so it is invoked by name through the
                // meta-object.
                QMetaObject::invokeMethod(&fd, "accept");
            }};
}

// Fixture for the template commands. No template is added up front, so a list form starts from the
// placeholder; IdOf and OnServer let a test check the catalogue and the stored files apart from
// what the form displays.
class PrtTemplates : public printtest::PrintForms {
protected:
    int OpenList()
    {
        // Rights are not granted here, because one test needs full rights and another restricted
        // ones; each test calls GrantRight before this.
        const int handle = env->Open(QStringLiteral("PRTB"), 0, QStringLiteral("O"), Title, Variant(ListType));
        EXPECT_GT(handle, 0);
        Send(handle, QStringLiteral("D"), QStringLiteral("DATA"),
             Variant(printtest::Packet({{"RowID", FieldType::Integer}, {"Name", FieldType::String, 20}},
                                       {{"1", "甲"}, {"2", "乙"}})));
        Send(handle, QStringLiteral("R"), QStringLiteral("KeyFieldName"), Variant(QStringLiteral("RowID")));
        return handle;
    }
    // Looks the id up by name in the catalogue table and gives an empty string when no row has
    // that name.
    QString IdOf(const QString& name)
    {
        const auto db = EnvDb();
        platform::sql::Statement st =
            db->Query(QStringLiteral("SELECT TemplatesID FROM TPrintTemplates WHERE TemplatesName = ?"), {Variant(name)});
        return st.Next() ? st.Value(0).ToString() : QString();
    }
    // An empty id is turned down first, so a template missing from the catalogue counts as not
    // stored instead of being looked up as ".prm".
    bool OnServer(const QString& id) { return !id.isEmpty() && QFileInfo::exists(QDir(ServerFolder()).filePath(id + ".prm")); }
};

} // namespace

TEST_P(PrtTemplates, CommandsFromThePlaceholderToTheLastDelete)
{
    env->GrantRight(ListType);
    int handle = OpenList();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(Label(handle), QStringLiteral("打印模板：无打印模板"));
    EXPECT_TRUE(CatalogueNames(ListType).isEmpty()) << "the placeholder stays on this client";

    // Design: the placeholder becomes "默认自定义模板", stored on the server.
    {
        // Saving before accepting is what stores the design; the added band gives the designer a
        // change to save.
        tallytest::ModalSteps steps{{QStringLiteral("ReportDesigner"), [](QDialog& d) {
                                         auto& designer = static_cast<platform::ui::ReportDesigner&>(d);
                                         designer.AddBand(platform::report::BandType::ReportTitle);
                                         designer.Save();
                                         designer.accept();
                                     }}};
        Click(handle, "sbDesign");
        ASSERT_TRUE(steps.Finished());
    }
    EXPECT_EQ(CatalogueNames(ListType), QStringList{QStringLiteral("默认自定义模板")});
    // Kept now because the catalogue row is deleted further down, after which the name no longer
    // leads to the id.
    const QString designed = IdOf(QStringLiteral("默认自定义模板"));
    EXPECT_TRUE(OnServer(designed));
    EXPECT_EQ(Label(handle), QStringLiteral("打印模板：默认自定义模板"));

    // New, then export: the proposed name reads AXB for A*B.
    {
        QString initial;
        tallytest::ModalSteps steps{Name(QStringLiteral("A*B"), &initial)};
        Click(handle, "btnNew");
        EXPECT_EQ(initial, QStringLiteral("创建模板名称"));
    }
    EXPECT_EQ(CatalogueNames(ListType), (QStringList{QStringLiteral("默认自定义模板"), QStringLiteral("A*B")}));
    EXPECT_EQ(Label(handle), QStringLiteral("打印模板：A*B"));
    QTemporaryDir out;
    {
        QString proposed;
        // An asterisk is not allowed in file names on every platform, so the form proposes A*B as
        // AXB after the title. The step then replaces the proposal with a path in the temporary
        // folder.
        tallytest::ModalSteps steps{File("ExportTemplateDialog", out.filePath(QStringLiteral("x.prm")), &proposed)};
        Click(handle, "btnExfile");
        EXPECT_EQ(proposed, Title + QStringLiteral("-AXB"));
    }
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("x.prm"))));

    // Rename and save as.
    {
        QString initial;
        // The blanks around the name are deliberate: the label below shows 订单B without them, so
        // the form trims what was typed.
        tallytest::ModalSteps steps{Name(QStringLiteral(" 订单B "), &initial)};
        Click(handle, "btnEdit");
        EXPECT_EQ(initial, QStringLiteral("A*B"));
    }
    EXPECT_EQ(Label(handle), QStringLiteral("打印模板：订单B"));
    {
        tallytest::ModalSteps steps{Name(QStringLiteral("副本"))};
        Click(handle, "sbCopyToNew");
    }
    EXPECT_EQ(CatalogueNames(ListType),
              (QStringList{QStringLiteral("默认自定义模板"), QStringLiteral("订单B"), QStringLiteral("副本")}));
    EXPECT_TRUE(OnServer(IdOf(QStringLiteral("副本"))));
    EXPECT_EQ(Label(handle), QStringLiteral("打印模板：副本"));

    // The choice is this client's: a new request opens it again.
    ASSERT_TRUE(QFileInfo::exists(QDir(ClientFolder()).filePath(QStringLiteral("PrintXML.loc"))));
    // At this point the form shows 副本 while the remembered choice is still 订单B; opening a new form
    // is what makes the difference visible.
    env->Form(handle)->close();
    handle = OpenList();
    EXPECT_EQ(Label(handle), QStringLiteral("打印模板：订单B")) << "save as does not change the remembered choice";

    // Delete: unanswered (no) keeps it; then every one down to the placeholder.
    Messages messages;
    // No answer has been scripted yet, so the question gets 2 and the three templates stay.
    Click(handle, "sbDelete");
    EXPECT_EQ(CatalogueNames(ListType).size(), 3);
    EXPECT_EQ(messages.seen.value(0), QStringLiteral("question:是否删除当前打印模板？"));
    messages.Answer({1, 1, 1});
    // Three clicks remove three templates, which works only if the form moves on to a remaining
    // template after each delete.
    for (int i = 0; i < 3; ++i)
        Click(handle, "sbDelete");
    EXPECT_TRUE(CatalogueNames(ListType).isEmpty());
    EXPECT_EQ(Label(handle), QStringLiteral("打印模板：无打印模板"));
    EXPECT_TRUE(OnServer(designed)) << "the files stay";
    Click(handle, "sbDelete");   // the placeholder: nothing asked
    // One refused question and three accepted ones make four; the delete on the placeholder added
    // none. The warning checked next is therefore entry 4.
    EXPECT_EQ(messages.seen.size(), 4);
    Click(handle, "sbCopyToNew");
    EXPECT_EQ(messages.seen.value(4), QStringLiteral("warning:无打印模板可以复制到新模板。"));
}

TEST_P(PrtTemplates, DocumentImportAsksFirstAndStoresTheFile)
{
    env->GrantRight(8102);
    const QString id = QStringLiteral("{6B0C1D2E-3333-4B2C-9D3E-000000000001}");
    // The empty writer adds the catalogue entry without putting a template file on the server, so
    // OnServer(id) turns true only through the import below.
    AddTemplate(id, 8102, 1, QStringLiteral("发票"), {});
    QTemporaryDir out;
    const QString outside = out.filePath(QStringLiteral("outside.prm"));
    printtest::WriteTemplate(outside, QStringLiteral("外来模板"), QStringLiteral("frxDBItem"), {}, {});
    const int handle = env->Open(QStringLiteral("PRTD"), 0, QStringLiteral("O"), QStringLiteral("销售发票"), Variant(8102));
    ASSERT_GT(handle, 0);
    Send(handle, QStringLiteral("D"), QStringLiteral("Entry"),
         Variant(printtest::Packet({{"DocEntry", FieldType::Integer}, {"DocNum", FieldType::String, 20}}, {{"1", "D1"}})));
    Send(handle, QStringLiteral("R"), QString());
    EXPECT_FALSE(OnServer(id)) << "only the local copy of the fallback";

    Messages messages;
    // With no answer scripted the question gets no. A file dialog opening here would have no step
    // to close it.
    Click(handle, "sbOpen");   // answered no: no file dialog
    EXPECT_EQ(messages.seen.size(), 1);
    EXPECT_TRUE(messages.seen.value(0).startsWith(QStringLiteral("question:是否使用新的模板文件替换当前模板？")));
    messages.Answer({1});
    {
        tallytest::ModalSteps steps{File("OpenTemplateDialog", outside)};
        Click(handle, "sbOpen");
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_TRUE(OnServer(id));
    // The first text comes from the imported file, so the form renders the new template at once,
    // without another "R".
    EXPECT_EQ(Texts(handle).value(0), QStringLiteral("外来模板"));
}

TEST_P(PrtTemplates, WithoutFullRightsOnlyChooseExportAndPrint)
{
    env->GrantRight(ListType, 3);   // draft only
    const int handle = OpenList();
    ASSERT_GT(handle, 0);
    // These commands would change the catalogue or a template, while those in the next loop only
    // read or print.
    for (const char* name : {"sbDesign", "sbOpen", "sbDelete", "sbCopyToNew", "btnNew", "btnEdit"})
        EXPECT_FALSE(Child(handle, name)->isEnabled()) << name;
    for (const char* name : {"btnSelect", "btnExfile", "sbPrint", "btnToExcel"})
        EXPECT_TRUE(Child(handle, name)->isEnabled()) << name;
    Render(handle, "prtb-commands.png");
}

PRINTTEST_BACKENDS(PrtTemplates);
