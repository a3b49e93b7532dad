// The node editor and the module picker against the in-process server:
// the picker's search texts and what it lists, the editor's caption rule,
// the refusal of a typed internal or unknown code, the description of an
// internal module an existing node already uses, and a cleared code.

#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/navhub/NodeDirForm.h"
#include "modules/navhub/SelModulesForm.h"
#include "modules/navhub/tests/NavhubTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "testing/MessageDialogScript.h"

#include <QPushButton>
#include <gtest/gtest.h>

using frameworktest::InProcessPlugin;
using navhubtest::ModalSteps;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

struct SeenMessages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return QDialog::Accepted;
    }
};

class NodeEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = std::make_unique<PluginFixture>();
        for (const navhubtest::Module& m : {
                 navhubtest::Module{"GL01", "总账凭证", "凭证录入", nullptr, "voucherdesk.dll", false},
                 navhubtest::Module{"XGL1", "对账 GL 明细", nullptr, nullptr, "recon.dll", false},
                 navhubtest::Module{"INV1", "库存", nullptr, "GL", "stock.dll", false},
                 navhubtest::Module{"LIB1", "库一", nullptr, nullptr, "GL", false},
                 navhubtest::Module{"LIB2", "库二", nullptr, nullptr, "GLX", false},
                 navhubtest::Module{"GLIN", "内部总账", "内部模块说明", nullptr, "gl.dll", true},
                 navhubtest::Module{"QT01", "O'Neil 报价", nullptr, nullptr, "quote.dll", false},
             })
            navhubtest::AddModule(env->server, m);
        plugin = std::make_unique<InProcessPlugin>(*env->shell);
    }
    void TearDown() override
    {
        plugin.reset();
        env.reset();
    }
    static QStringList Codes(platform::ClientDataSet& list)
    {
        QStringList codes;
        for (list.First(); !list.Eof(); list.Next()) {
            const QString code = list.FieldByName(QStringLiteral("MCode")).AsString();
            if (!code.startsWith(u"TST") && code != u"SFMF")   // the fixture's test modules
                codes << code;
        }
        return codes;
    }
    static void Type(QWidget& form, const char* editor, const QString& text)
    {
        auto* e = form.findChild<platform::ui::CustomEdit*>(QLatin1String(editor));
        ASSERT_NE(e, nullptr) << editor;
        e->SetEditText(text);
        e->PostEditValue();
    }

    std::unique_ptr<PluginFixture> env;
    std::unique_ptr<InProcessPlugin> plugin;
};

TEST_F(NodeEditor, PickerSearchesCodesTextsAndTheLibraryFile)
{
    EXPECT_EQ(TSelModulesForm::SearchCondition(QStringLiteral("GL")),
              QStringLiteral("MCode Like 'GL%' OR MDesc Like '%GL%' OR SearchOne Like '%GL%' OR SearchTwo Like '%GL%' "
                             "OR DllFile = 'GL'"));
    std::unique_ptr<TSelModulesForm> picker(TQXCustomForm::Create<TSelModulesForm>());
    picker->show();
    platform::ClientDataSet& list = *picker->Modules();
    EXPECT_EQ(list.CommandText(), TDocFindForm::BuildCommandText(QStringLiteral("TOP 2000 "), QStringLiteral("InnerUse = 0"),
                                                                 {}, {}, {}, QStringLiteral("MCode")));
    // The template's own rows (the item list BDMT and the site maintenance
    // DMFT, the ledger books F061, F062 and F063, the
    // check-item books F066, F067, F076 and their linked twins, the
    // balance tables F071, F072, F073 and F075, the cash-flow forms F083,
    // F084 and F085, the statements F091, F092,
    // F093 and F095, the GL period end FAGA,
    // FAGC, FAGE, FAGF, FAGP, FAGR, the period-end runs FARB and FARR, the GL journal FAVB,
    // the voucher entry form FAVC, the voucher templates FAVT, the cheque list
    // FBCQ, the bank account
    // list FBJI, the bank books and reports FBJL, FBJR, FBJD, FBJE, FBJP, FBJX, FBJY, the cash account list FCJI and
    // cash books FCJL, FCJW, the cash count sheets, daily report, collation and closing FCJC, FCJD, FCJG, FCJP, the sales receipt FRAC and refund FRTC, SMSG and SMSU, the sales return SPTC, the credit
    // note SPLC, the retail sale SPBC, the pre-billing document SPPC, the customer list SDCU, the price lists SDPL,
    // discounts SDPD and base prices SDPB, the stock issues WHOC, WHOI, WHOS, the sales offices SDSO, salespersons
    // SDSP, sales organisations SDOG, buyers BDBY, purchase organisations BDPO, stock keepers BDCS, the sales query
    // lists S001, S002, S003 and S009, the purchase query lists P001, P002 and P003, the purchase follow-up lists P004-P007 and P039, the purchase return PUTC, credit note PULC and request for quotation PUQC, the deposits
    // FBDT, FBDC, FBDM, the bank reconciliation FBJC, FBJA, FBJO, FBJG, the stock receipts WHII, WHIS, WHIC and the
    // batch and serial ledgers WHLB, WHLR, WHSB, WHSR, the form conversion WHBC and the cost allocation WHRC, the stock transfer WHMC and the stock count WHCC; the
    // master production schedule AP01 and its list AP02, the finished-goods receipt WHPI, the issue to and return
    // from production WHLO, WHLI; the opening open receipt PUID, the opening payable PUII and the opening
    // stock WHIE; the stock queries W001 to W004, the movement lists and price entry W005 to W007, the production statistics W008, W009, the costing run W010, the month-end close W011 and the cost carry-forward W012; the sales follow-up lists S004 to S007 and the customer
    // statement S039) with the test's.
    EXPECT_EQ(Codes(list), (QStringList{"2209", "2309", "AP01", "AP02", "BDBY", "BDCS", "BDFC", "BDFS", "BDIS", "BDMT", "BDPO", "BDSU", "BDWH", "DMFT", "F001", "F002", "F003", "F004", "F005", "F006", "F007", "F008", "F041", "F042", "F043", "F061", "F062", "F063", "F066", "F066S", "F067", "F067S", "F071", "F072", "F073", "F075", "F076", "F076S", "F083", "F084", "F085", "F090", "F091", "F092", "F093", "F095", "FAGA", "FAGC", "FAGE", "FAGF", "FAGP", "FAGR", "FARB", "FARR", "FAVB", "FAVC", "FAVT", "FBCQ", "FBDC", "FBDM", "FBDT", "FBJA", "FBJC", "FBJD", "FBJE", "FBJG", "FBJI", "FBJL", "FBJO", "FBJP", "FBJR", "FBJX", "FBJY", "FCJC", "FCJD", "FCJG", "FCJI", "FCJL", "FCJP", "FCJW", "FPAC", "FPBL", "FPGL", "FPPC", "FPSL", "FPTC", "FRAC", "FRBL", "FRGL", "FRPC", "FRSL", "FRTC", "GL01", "INV1", "LIB1", "LIB2", "P001", "P002", "P003", "P004", "P005", "P006", "P007", "P011", "P012", "P013", "P014", "P015", "P021", "P022", "P023", "P039", "PUDC", "PUIC", "PUID", "PUII", "PULC", "PUOC", "PUQC", "PURB", "PURC", "PUTC", "QT01", "S001", "S002", "S003", "S004", "S005", "S006", "S007", "S009", "S011", "S012", "S013", "S021", "S022", "S023", "S039", "SDCU", "SDIS", "SDOG", "SDPB", "SDPD", "SDPL", "SDSO", "SDSP", "SMSG", "SMSU", "SPBC", "SPDC", "SPFE", "SPIC", "SPID", "SPII", "SPLC", "SPOC", "SPPC", "SPQC", "SPTC", "W001", "W002", "W003", "W004", "W005", "W006", "W007", "W008", "W009", "W010", "W011", "W012", "W021", "W022", "W023", "W024", "W025", "W026", "W027", "W028", "W029", "W030", "WHBC", "WHCC", "WHIC", "WHIE", "WHII", "WHIS", "WHLB", "WHLI", "WHLO", "WHLR", "WHMC", "WHOC", "WHOI", "WHOS", "WHPI", "WHRC", "WHSB", "WHSR", "XGL1"}));
    navhubtest::Render(*picker, QStringLiteral("SelModulesForm"));

    Type(*picker, "edValue", QStringLiteral("GL"));
    EXPECT_EQ(list.CommandText(),
              TDocFindForm::BuildCommandText(QStringLiteral("TOP 2000 "), QStringLiteral("InnerUse = 0"),
                                             TSelModulesForm::SearchCondition(QStringLiteral("GL")), {}, {},
                                             QStringLiteral("MCode")));
    EXPECT_EQ(Codes(list), (QStringList{"GL01", "INV1", "LIB1", "XGL1"}));

    // A quote is searched for, not taken as the end of the text.
    Type(*picker, "edValue", QStringLiteral("O'N"));
    EXPECT_TRUE(list.CommandText().contains(QStringLiteral("MDesc Like '%O''N%'")));
    EXPECT_EQ(Codes(list), QStringList{"QT01"});

    // 选择 takes the focused code; with no rows it closes as cancelled.
    picker->findChild<QPushButton*>(QStringLiteral("btnSelect"))->click();
    EXPECT_EQ(picker->result(), 1);
    EXPECT_EQ(picker->KeyValue.ToString(), QStringLiteral("QT01"));
    picker->show();
    EXPECT_TRUE(picker->KeyValue.IsNull()) << "a new showing starts without a result";
    Type(*picker, "edValue", QStringLiteral("nothing"));
    ASSERT_TRUE(list.IsEmpty());
    picker->findChild<QPushButton*>(QStringLiteral("btnSelect"))->click();
    EXPECT_EQ(picker->result(), 2);
    EXPECT_TRUE(picker->KeyValue.IsNull());
}

TEST_F(NodeEditor, PickFillsAnEmptyCaptionOnly)
{
    std::unique_ptr<TNodeDirForm> editor(TQXCustomForm::Create<TNodeDirForm>());
    editor->SetOkCaption(QStringLiteral("创建"));
    editor->show();
    auto* ok = editor->findChild<TQXBitBtn*>(QStringLiteral("btnOk"));
    EXPECT_FALSE(ok->isEnabled()) << "no caption yet";

    const auto pick = [&](const char* code) {
        ModalSteps steps{{QStringLiteral("SelModulesForm"), [&](QDialog& d) {
                              auto* picker = static_cast<TSelModulesForm*>(&d);
                              ASSERT_TRUE(picker->Modules()->Locate(QStringLiteral("MCode"), Variant(QLatin1String(code))));
                              picker->Choose();
                          }}};
        editor->PickModule();
        EXPECT_TRUE(steps.Finished());
    };
    pick("GL01");
    EXPECT_EQ(editor->ModuleNo(), QStringLiteral("GL01"));
    EXPECT_EQ(editor->DirName(), QStringLiteral("总账凭证"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(editor->Modules()->FieldByName(QStringLiteral("SearchOne")).AsString(), QStringLiteral("凭证录入"));
    navhubtest::Render(*editor, QStringLiteral("NodeDirForm"));

    Type(*editor, "edDirName", QStringLiteral("我的凭证"));
    pick("INV1");
    EXPECT_EQ(editor->ModuleNo(), QStringLiteral("INV1"));
    EXPECT_EQ(editor->DirName(), QStringLiteral("我的凭证")) << "a typed caption stays";
    EXPECT_EQ(editor->Modules()->FieldByName(QStringLiteral("MCode")).AsString(), QStringLiteral("INV1"));
}

TEST_F(NodeEditor, TypedCodesAreCheckedAgainstTheModulesAUserMayPick)
{
    SeenMessages messages;
    std::unique_ptr<TNodeDirForm> editor(TQXCustomForm::Create<TNodeDirForm>());
    // An existing node that uses an internal module shows its description.
    editor->SetDirName(QStringLiteral("内部"));
    editor->SetModuleNo(QStringLiteral("GLIN"));
    editor->show();
    EXPECT_EQ(editor->findChild<platform::ui::CustomEdit*>(QStringLiteral("edModuleDesc"))->EditText(),
              QStringLiteral("内部模块说明"));

    // Typed, the same code is refused, and so is an unknown one.
    for (const char* code : {"GLIN", "NONE"}) {
        Type(*editor, "edModuleNo", QLatin1String(code));
        EXPECT_EQ(messages.seen.value(messages.seen.size() - 1), QStringLiteral("error 输入系统模块号不存在。")) << code;
        EXPECT_TRUE(editor->Modules()->IsEmpty());
    }
    EXPECT_EQ(messages.seen.size(), 2);

    // A known code: the caption, when empty, takes its description.
    Type(*editor, "edDirName", QString());
    Type(*editor, "edModuleNo", QStringLiteral("lib1 "));
    EXPECT_EQ(editor->DirName(), QStringLiteral("库一"));
    EXPECT_EQ(editor->Modules()->RecordCount(), 1);

    // Clearing the code makes the node a folder: no module row.
    Type(*editor, "edModuleNo", QString());
    EXPECT_EQ(messages.seen.size(), 2);
    EXPECT_TRUE(editor->Modules()->IsEmpty());
    EXPECT_EQ(editor->DirName(), QStringLiteral("库一"));
}

TEST_F(NodeEditor, AnEmptyCaptionKeepsTheDialogOpen)
{
    std::unique_ptr<TNodeDirForm> editor(TQXCustomForm::Create<TNodeDirForm>());
    editor->show();
    env->frame.calls.clear();
    editor->Confirm();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("W 节点项名称不能为空 "))) << env->frame.calls.join(u'\n').toStdString();
    Type(*editor, "edDirName", QStringLiteral("  新目录 "));
    editor->Confirm();
    EXPECT_EQ(editor->result(), 1);
    EXPECT_FALSE(editor->isVisible());
}

} // namespace
