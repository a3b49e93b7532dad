// The main window with real sessions, the look settings of the dialog base
// and the provider editor.

#include "UiFixture.h"

#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/Session.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "server/core/ProviderDefinitions.h"
#include "server/core/ServiceModule.h"
#include "server/ui/ConfigSQLForm.h"
#include "server/ui/DBConfigForm.h"
#include "server/ui/ServiceForm.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace uitest;
namespace PD = ProviderDefinitions;

namespace {

class Windows : public UiFixture {
protected:
    std::unique_ptr<TZarnServiceNWA> LoggedIn(const QString& dbName)
    {
        auto session = std::make_unique<TZarnServiceNWA>(*core, platform::remote::PeerInfo{QHostAddress::LocalHost, 1});
        EXPECT_EQ(session->LoginUser(QStringLiteral("Administrator"), QString(), dbName, QStringLiteral("TDSI9297"),
                                     QStringLiteral("ACC-PC01"), QStringLiteral("192.168.1.20"),
                                     QStringLiteral("00-1A-2B-3C-4D-5E"), QStringLiteral("CH")),
                  0)
            << session->GetLastErrorInfo().toStdString();
        return session;
    }
    static QStringList Column(platform::ClientDataSet& ds, const QString& field)
    {
        QStringList values;
        for (int i = 0; i < ds.RecordCount(); ++i)
            values << ds.ValueAt(i, ds.FieldByName(field).Index()).ToString();
        return values;
    }
};

TEST_F(Windows, OnlineGridFollowsLogInsAndLogOutsOfRealSessions)
{
    CreateSet(QStringLiteral("001"), QStringLiteral("华东贸易"), QStringLiteral("East"));
    TServiceForm form(*core, false);
    form.show();
    EXPECT_TRUE(form.lbNoUser->isVisible());
    EXPECT_EQ(form.lbNoUser->text(), QStringLiteral("没有使用者连接到此服务器"));

    auto first = LoggedIn(QStringLiteral("East"));
    auto second = LoggedIn(QStringLiteral("East"));
    EXPECT_EQ(form.lbStatus->text(), QStringLiteral("当前连接使用者总数为 2 个。"));
    EXPECT_EQ(form.OnlineData()->RecordCount(), 0) << "rows come with the log-in timer's pass";
    core->OnlineUsers().TimerLoginPass();
    EXPECT_EQ(Column(*form.OnlineData(), QStringLiteral("UserName")),
              (QStringList{QStringLiteral("Administrator"), QStringLiteral("Administrator")}));
    EXPECT_EQ(Column(*form.OnlineData(), QStringLiteral("DBDesc")).first(), QStringLiteral("华东贸易"))
        << "the account-set column shows the set's name";
    EXPECT_EQ(Column(*form.OnlineData(), QStringLiteral("IPAddres")).first(), QStringLiteral("192.168.1.20"));
    EXPECT_FALSE(form.lbNoUser->isVisible());
    // The user, the log-in time and the set show whole.
    for (const char* field : {"UserName", "LoginTime", "DBName"}) {
        SCOPED_TRACE(field);
        platform::ui::GridView* view = form.tvOnline;
        const platform::ui::GridColumn* column = view->ColumnByFieldName(
            qstrcmp(field, "DBName") == 0 ? QStringLiteral("DBDesc") : QLatin1String(field));
        ASSERT_TRUE(column);
        const QString text = view->Model()->CellText(0, column->Index());
        EXPECT_FALSE(text.isEmpty());
        EXPECT_GT(column->Width(), QFontMetrics(view->font()).horizontalAdvance(text));
    }

    ASSERT_EQ(first->LogoutUser(), 0);
    EXPECT_EQ(form.lbStatus->text(), QStringLiteral("当前连接使用者为 1 个。"));
    core->OnlineUsers().TimerRemovePass();
    EXPECT_EQ(form.OnlineData()->RecordCount(), 1);
    second.reset();   // a connection that ends logs its session out
    core->OnlineUsers().TimerRemovePass();
    EXPECT_EQ(form.OnlineData()->RecordCount(), 0);
    EXPECT_EQ(form.lbStatus->text(), QStringLiteral("没有使用者连接。"));
    EXPECT_TRUE(form.lbNoUser->isVisible());
}

TEST_F(Windows, ExitWithUsersOnlineAsksAndTheCloseBoxHidesBehindTheTray)
{
    CreateSet(QStringLiteral("001"), QStringLiteral("华东贸易"), QStringLiteral("East"));
    DialogScript script;
    {
        TServiceForm form(*core, true);
        int exited = 0;
        QObject::connect(&form, &TServiceForm::Exited, [&] { ++exited; });
        form.show();
        form.close();
        EXPECT_FALSE(form.isVisible()) << "the close box hides the window";
        EXPECT_TRUE(exited == 0);
        EXPECT_TRUE(script.messages.empty());

        auto session = LoggedIn(QStringLiteral("East"));
        core->OnlineUsers().TimerLoginPass();
        script.Answer({2});
        EXPECT_FALSE(form.RequestExit());
        EXPECT_EQ(script.Texts("question"), QStringList{TServiceForm::ExitQuestion(1)});
        EXPECT_EQ(TServiceForm::ExitQuestion(1), QStringLiteral("当前有 1 个使用者连接到此服务器，退出将断开他们的连接，是否退出？"));
        EXPECT_TRUE(exited == 0);
        script.Answer({1});
        EXPECT_TRUE(form.RequestExit());
        EXPECT_EQ(exited, 1);
        session->LogoutUser();
        core->OnlineUsers().TimerRemovePass();
    }
    {
        // Without users the exit item ends at once; the end of the desktop
        // session never asks.
        script.messages.clear();
        TServiceForm form(*core, true);
        int exited = 0;
        QObject::connect(&form, &TServiceForm::Exited, [&] { ++exited; });
        EXPECT_TRUE(form.RequestExit());
        auto session = LoggedIn(QStringLiteral("East"));
        core->OnlineUsers().TimerLoginPass();
        TServiceForm other(*core, true);
        int otherExited = 0;
        QObject::connect(&other, &TServiceForm::Exited, [&] { ++otherExited; });
        other.EndSession();
        EXPECT_EQ(exited, 1);
        EXPECT_EQ(otherExited, 1);
        EXPECT_TRUE(script.messages.empty());
    }
    {
        // Without a tray the close box asks whether to end the server.
        TServiceForm form(*core, false);
        int exited = 0;
        QObject::connect(&form, &TServiceForm::Exited, [&] { ++exited; });
        form.show();
        script.Answer({2});
        form.close();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(script.Texts("question").last(), TServiceForm::ExitQuestion(1));
        script.Answer({1});
        form.close();
        EXPECT_EQ(exited, 1);
    }
}

TEST_F(Windows, DesignModeKeyTogglesTheFlagAndItsLabel)
{
    TServiceForm form(*core, false);
    form.show();
    QApplication::setActiveWindow(&form);
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    Key(&form, Qt::Key_D, all);
    EXPECT_TRUE(core->DesignMode());
    EXPECT_TRUE(form.lbDesignMode->isVisible());
    EXPECT_EQ(form.lbDesignMode->text(), QStringLiteral("设计模式被开启"));
    Key(&form, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(core->DesignMode()) << "all three modifiers are needed";
    Key(&form, Qt::Key_D, all);
    EXPECT_FALSE(core->DesignMode());
    EXPECT_FALSE(form.lbDesignMode->isVisible());
}

// A dialog on the base with labels of several tags and two edits.
class LooksForm : public QXConst::TQXCustomForm {
public:
    LooksForm()
    {
        plain = new QLabel(QStringLiteral("plain"), this);
        bigger = new QLabel(QStringLiteral("bigger"), this);
        QXFrame::SetTag(bigger, -5);
        smaller = new QLabel(QStringLiteral("smaller"), this);
        QXFrame::SetTag(smaller, -52);
        own = new QLabel(QStringLiteral("own"), this);
        QXFrame::SetTag(own, -101);
        QFont f(QStringLiteral("Serif"));
        f.setPointSize(20);
        own->setFont(f);
        first = new QLineEdit(this);
        first->setGeometry(0, 40, 100, 22);
        second = new QLineEdit(this);
        second->setGeometry(0, 70, 100, 22);
        button = new TQXBitBtn(this);
        button->setGeometry(0, 100, 80, 24);
        OnKeyPress = [this](QChar& key) { pressed << key; };
    }
    QLabel *plain, *bigger, *smaller, *own;
    QLineEdit *first, *second;
    TQXBitBtn* button;
    QList<QChar> pressed;
};

TEST_F(Windows, LooksComeFromTheClientKeyAndEnterMovesTheFocus)
{
    {
        platform::Settings key(platform::SettingsScope::User, QXConst::ClientKey);
        key.WriteString(QStringLiteral("CFontName"), QStringLiteral("Noto Sans CJK SC"));
        key.WriteInteger(QStringLiteral("CFontSize"), 11);
        key.WriteInteger(QStringLiteral("CGridHeaderHeight"), 30);
        key.Flush();
    }
    QXConst::LoadLookSettings();
    EXPECT_EQ(QXConst::Looks().FontName, QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(QXConst::Looks().GridHeaderHeight, 30);
    EXPECT_EQ(QXConst::Looks().GridDataRowHeight, 20) << "a value the key lacks keeps its default";
    EXPECT_FALSE(platform::Settings(platform::SettingsScope::User, QXConst::ClientKey).ValueExists(QStringLiteral("CGridDataRowHeight")))
        << "nothing is written";

    LooksForm form;
    form.show();
    EXPECT_EQ(form.plain->font().family(), QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(form.plain->font().pointSize(), 11);
    EXPECT_EQ(form.bigger->font().pointSize(), 16);
    EXPECT_EQ(form.smaller->font().pointSize(), 9);
    EXPECT_EQ(form.own->font().family(), QStringLiteral("Serif")) << "tag -101 keeps its font";
    EXPECT_EQ(form.own->font().pointSize(), 20);
    EXPECT_TRUE(form.button->BorderShape()->DrawLine());
    EXPECT_EQ(form.button->BorderShape()->BorderWidth(), QXConst::Looks().BtnBorderWidth + 1);

    QApplication::setActiveWindow(&form);
    form.first->setFocus();
    Key(&form, Qt::Key_Return, {}, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), form.second);
    EXPECT_EQ(form.pressed, QList<QChar>{QChar(13)}) << "the window's own handler sees Enter first";
    Key(&form, Qt::Key_A, {}, QStringLiteral("a"));
    EXPECT_EQ(form.second->text(), QStringLiteral("a"));

    platform::Settings(platform::SettingsScope::User, QXConst::ClientKey).DeleteKey();
    QXConst::LoadLookSettings();
    EXPECT_EQ(QXConst::Looks().GridHeaderHeight, 23);
    EXPECT_EQ(QXConst::Looks().FontSize, QXFrame::IsFontInstalled(QStringLiteral("华文细黑")) ? 10 : 8);
}

class Editor : public Windows {
protected:
    void SetUp() override
    {
        Windows::SetUp();
        PD::Definition d;
        d.SqlTag = QStringLiteral("UiOrders");
        d.SqlSelect = QStringLiteral("SELECT * FROM T0100000");
        PD::SaveDefinition(*systemDb, std::nullopt, d, {PD::UpdateTable{QStringLiteral("T0100000"), QStringLiteral("订单"), 2,
                                                                        QStringLiteral("ID"), QString()}});
        d.SqlTag = QStringLiteral("UiOther");
        PD::SaveDefinition(*systemDb, std::nullopt, d, {});
    }
    // Makes the first listed definition named tag current.
    static void Select(TConfigSQLForm& form, const QString& tag)
    {
        ASSERT_TRUE(form.ListData()->Locate(QStringLiteral("SqlTag"), platform::Variant(tag)));
        ASSERT_EQ(form.edTag->text(), tag);
    }
};

TEST_F(Editor, RenameCarriesTheUpdateTablesAndPendingEditsBlockLeaving)
{
    DialogScript script;
    TConfigSQLForm form(*systemDb);
    form.show();
    form.edValue->setText(QStringLiteral("Ui"));
    form.LoadDefinitions();
    EXPECT_EQ(form.lbCount->text(), QStringLiteral("RecordCount: 2"));
    Select(form, QStringLiteral("UiOrders"));
    EXPECT_EQ(form.TableData()->RecordCount(), 1);

    form.edTag->setText(QStringLiteral("UiOrders2"));
    form.edTag->textEdited(form.edTag->text());
    EXPECT_TRUE(form.Modified());
    EXPECT_EQ(form.lbDetail->text(), QStringLiteral(" 供应源 - UiOrders2"));
    // Leaving through the list and adding another are blocked.
    form.ListData()->Locate(QStringLiteral("SqlTag"), platform::Variant(QStringLiteral("UiOther")));
    EXPECT_EQ(form.edTag->text(), QStringLiteral("UiOrders2"));
    EXPECT_EQ(form.ListData()->FieldByName(QStringLiteral("SqlTag")).AsString(), QStringLiteral("UiOrders"));
    form.AddDefinition();
    EXPECT_EQ(form.Definitions().size(), 2);
    EXPECT_EQ(script.Texts("information"),
              (QStringList{QStringLiteral("数据供应源已经修改需要保存或取消！"), QStringLiteral("数据供应源已经修改需要保存或取消！")}));

    ASSERT_TRUE(form.SaveDefinition()) << script.Texts("error").join("\n").toStdString();
    EXPECT_FALSE(form.Modified());
    EXPECT_EQ(PD::LoadUpdateTables(*systemDb, {QStringLiteral("QX"), QStringLiteral("UiOrders2")}).size(), 1);
    EXPECT_TRUE(PD::LoadUpdateTables(*systemDb, {QStringLiteral("QX"), QStringLiteral("UiOrders")}).isEmpty());
    EXPECT_EQ(form.ListData()->FieldByName(QStringLiteral("SqlTag")).AsString(), QStringLiteral("UiOrders2"));

    // A new definition never saved: deleting it touches nothing stored.
    form.AddDefinition();
    EXPECT_EQ(form.lbDetail->text(), QStringLiteral(" 供应源 - 新创建"));
    script.Answer({1});
    form.DeleteDefinition();
    EXPECT_EQ(form.Definitions().size(), 2);
    EXPECT_EQ(PD::LoadDefinitions(*systemDb, QStringLiteral("Ui")).size(), 2);
}

TEST_F(Editor, ClosingWithChangesAsksTheSaveQuestion)
{
    const auto edited = [](TConfigSQLForm& form, const QString& sql) {
        form.edSqlSelect->setPlainText(sql);
        EXPECT_TRUE(form.Modified());
    };
    const auto stored = [this] {
        return PD::LoadDefinitions(*systemDb, QStringLiteral("UiOther")).value(0).SqlSelect;
    };
    DialogScript script;
    TConfigSQLForm form(*systemDb);
    form.show();
    form.edValue->setText(QStringLiteral("UiOther"));
    form.LoadDefinitions();

    edited(form, QStringLiteral("SELECT 1 AS Cancelled"));
    script.Answer({2});   // cancel: the editor stays open with the change
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Modified());
    ASSERT_EQ(script.Texts("save").size(), 1);

    script.Answer({7});   // no: the change is dropped
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(stored(), QStringLiteral("SELECT * FROM T0100000"));

    form.show();
    edited(form, QStringLiteral("SELECT 2 AS Saved"));
    script.Answer({6});   // yes: saved, then closed
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(stored(), QStringLiteral("SELECT 2 AS Saved"));

    form.show();
    form.close();
    EXPECT_EQ(script.Texts("save").size(), 3) << "no question without changes";
}

} // namespace
