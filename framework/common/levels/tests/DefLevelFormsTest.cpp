// The level tree editor and its node and move-to dialogs on the in-process
// server: the tree's patched copy must equal a reload after every change.

#include "framework/common/levels/DefLevelForm.h"
#include "framework/common/levels/DefLevelMForm.h"
#include "framework/common/levels/DefLevelMoveToForm.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataTreeView.h"
#include "testing/MessageDialogScript.h"
#include "testing/ModalSteps.h"
#include "testing/PluginFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

using platform::Variant;

namespace {

struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return 1;
    }
};

// Rows "LevelCode PLevelCode Code IsLeaf FullName", in code order.
QStringList Snapshot(platform::ClientDataSet& ds)
{
    QStringList rows;
    const int at = ds.Active() && !ds.IsEmpty() ? ds.RecNo() : 0;
    for (ds.First(); !ds.Eof(); ds.Next())
        rows << QStringList{ds.FieldByName(QStringLiteral("LevelCode")).AsString(),
                            ds.FieldByName(QStringLiteral("PLevelCode")).IsNull()
                                ? QStringLiteral("<null>")
                                : ds.FieldByName(QStringLiteral("PLevelCode")).AsString(),
                            ds.FieldByName(QStringLiteral("Code")).AsString(),
                            ds.FieldByName(QStringLiteral("IsLeaf")).AsBoolean() ? QStringLiteral("leaf") : QStringLiteral("-"),
                            ds.FieldByName(QStringLiteral("FullName")).AsString()}
                    .join(u' ');
    if (at > 0)
        ds.SetRecNo(at);
    return rows;
}

class DefLevelForms : public frameworktest::FrameworkSetTest {
protected:
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }

    // id, code, name, InFull; parents, levels, leaf flags and full names follow.
    void Seed(const QList<std::tuple<QString, QString, QString, bool>>& rows)
    {
        std::map<QString, std::pair<QString, bool>> byCode;   // code → prefix for children, name
        for (const auto& [id, code, name, inFull] : rows) {
            const QString parent = LevelCodeRule::ParentOf(code);
            const QString prefix = byCode.count(parent) ? byCode[parent].first : QString();
            const QString full = LevelCodeRule::LevelGroups().FullNameOf(prefix, name);
            byCode[code] = {inFull ? full : prefix, inFull};
            bool leaf = true;
            for (const auto& other : rows)
                if (std::get<1>(other) != code && std::get<1>(other).startsWith(code))
                    leaf = false;
            Db().Execute(QStringLiteral("INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, "
                                        "PLevelCode, Levels, IsLeaf, InFull, Frozen) VALUES (?, 21, 0, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                         {Variant(id), Variant(LevelCodeRule::CodeOf(code)), Variant(name), Variant(full), Variant(code),
                          parent.isEmpty() ? Variant::Null() : Variant(parent), Variant(LevelCodeRule::LevelsOf(code)),
                          Variant(leaf ? 1 : 0), Variant(inFull ? 1 : 0)});
        }
    }

    TDefLevelForm& Open()
    {
        form.reset(TQXCustomForm::Create<TDefLevelForm>());
        form->GroupID = 21;
        form->Title = QStringLiteral("凭证模板分类");
        form->show();
        return *form;
    }
    // The patched copy equals the group read again.
    void ExpectSameAsReload(const std::string& step)
    {
        SCOPED_TRACE(step);
        const QStringList patched = Snapshot(*form->cdsData);
        platform::ClientDataSet fresh;
        fresh.SetRemoteServer(QXDllExport::AppServer);
        fresh.SetProviderName(QStringLiteral("QX_DMLevel"));
        fresh.SetCommandText(QStringLiteral("WHERE GroupID = 21 ORDER BY LevelCode"));
        fresh.Open();
        EXPECT_EQ(patched, Snapshot(fresh));
    }
    void Select(const QString& id)
    {
        form->cdsData->Locate(QStringLiteral("ID"), Variant(id));
        form->tvTree->SelectKey(form->cdsData->FieldByName(QStringLiteral("LevelCode")).Value());
    }
    // The node dialog in a mode, with a name and InFull typed, confirmed.
    void NodeDialog(const QString& mode, const QString& name, bool inFull, bool confirm = true)
    {
        Select(form->cdsData->FieldByName(QStringLiteral("ID")).AsString());
        tallytest::ModalSteps steps{{QStringLiteral("DefLevelMForm"), [&](QDialog& d) {
                                         auto& m = static_cast<TDefLevelMForm&>(d);
                                         m.edName->setText(name);
                                         m.ckInFull->setChecked(inFull);
                                         confirm ? m.btnOk->click() : m.btnCancel->click();
                                         if (m.isVisible())
                                             m.reject();  // a refused save keeps it open
                                     }}};
        if (mode == QStringLiteral("0"))
            form->NewNode();
        else if (mode == QStringLiteral("-1"))
            form->CreateNode();
        else
            form->ModifyNode();
        EXPECT_TRUE(steps.Finished());
    }

    std::unique_ptr<TDefLevelForm> form;
};

TEST_P(DefLevelForms, NodeDialogRewritesFullNamesAndPatchesTheTree)
{
    Seed({{"{A}", "01.", "甲", true}, {"{B}", "01.01.", "乙", false}, {"{C}", "01.01.01.", "丙", false},
          {"{D}", "02.", "丁", false}});
    Messages messages;
    TDefLevelForm& f = Open();
    EXPECT_EQ(f.tvTree->topLevelItemCount(), 2);
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("{A}"));

    // A rename of a node passing its name on, then InFull off and on again.
    Select(QStringLiteral("{A}"));
    NodeDialog(QStringLiteral("{A}"), QStringLiteral("甲'"), true);
    f.cdsData->Locate(QStringLiteral("ID"), Variant(QStringLiteral("{C}")));
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("FullName")).AsString(), QStringLiteral("甲' - 丙"));
    ExpectSameAsReload("renamed");
    Select(QStringLiteral("{A}"));
    NodeDialog(QStringLiteral("{A}"), QStringLiteral("甲'"), false);
    ExpectSameAsReload("InFull off");
    Select(QStringLiteral("{B}"));
    NodeDialog(QStringLiteral("{B}"), QStringLiteral("乙"), true);
    f.cdsData->Locate(QStringLiteral("ID"), Variant(QStringLiteral("{C}")));
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("FullName")).AsString(), QStringLiteral("乙 - 丙"));
    ExpectSameAsReload("InFull on below");

    // A child of a leaf, a sibling at the top; the new node is selected.
    Select(QStringLiteral("{C}"));
    NodeDialog(QStringLiteral("-1"), QStringLiteral("戊"), false);
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("LevelCode")).AsString(), QStringLiteral("01.01.01.01."));
    ExpectSameAsReload("child of a leaf");
    Select(QStringLiteral("{D}"));
    NodeDialog(QStringLiteral("0"), QStringLiteral("己"), false);
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("LevelCode")).AsString(), QStringLiteral("03."));
    ExpectSameAsReload("top sibling");

    // A cancelled new node leaves the selection and the table as they were.
    Select(QStringLiteral("{D}"));
    const QVariant rows = Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0110100")).ToInt();
    NodeDialog(QStringLiteral("0"), QStringLiteral("不要"), false, false);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0110100")).ToInt(), rows.toInt());
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("{D}"));

    // An empty name is refused before anything is written.
    NodeDialog(QStringLiteral("0"), QStringLiteral("  "), false, true);
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("information 必须输入凭证模板分类描述。")));
}

TEST_P(DefLevelForms, HundredthChildWidensThePatchedTree)
{
    QList<std::tuple<QString, QString, QString, bool>> rows{{"{P}", "01.", "P", true}};
    for (int i = 1; i <= 99; ++i)
        rows.append({QStringLiteral("{c%1}").arg(i), QStringLiteral("01.%1.").arg(i, 2, 10, QLatin1Char('0')),
                     QStringLiteral("c%1").arg(i), false});
    rows.append({"{deep}", "01.05.01.", "deep", false});
    Seed(rows);
    TDefLevelForm& f = Open();
    Select(QStringLiteral("{P}"));
    NodeDialog(QStringLiteral("-1"), QStringLiteral("c100"), false);
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("LevelCode")).AsString(), QStringLiteral("01.100."));
    f.cdsData->Locate(QStringLiteral("ID"), Variant(QStringLiteral("{deep}")));
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("LevelCode")).AsString(), QStringLiteral("01.005.01."));
    ExpectSameAsReload("widened");
}

TEST_P(DefLevelForms, MoveUpAndDownPatchedOrReloaded)
{
    QList<std::tuple<QString, QString, QString, bool>> rows{
        {"{A}", "01.", "A", true}, {"{A1}", "01.01.", "A1", false}, {"{B}", "02.", "B", false},
        {"{B1}", "02.01.", "B1", false}, {"{B11}", "02.01.01.", "B11", false}, {"{C}", "03.", "C", true}};
    // C's subtree is large: an exchange over it reloads instead of patching.
    for (int i = 1; i <= 520; ++i)
        rows.append({QStringLiteral("{C%1}").arg(i), QStringLiteral("03.%1.").arg(i, 3, 10, QLatin1Char('0')),
                     QStringLiteral("C%1").arg(i), false});
    Seed(rows);
    Messages messages;
    TDefLevelForm& f = Open();
    Select(QStringLiteral("{B}"));
    f.MoveUp();
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("{B}"));
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("LevelCode")).AsString(), QStringLiteral("01."));
    ExpectSameAsReload("up");
    Select(QStringLiteral("{B1}"));
    EXPECT_FALSE(f.sbMoveDown->isEnabled());
    EXPECT_FALSE(f.sbMoveUp->isEnabled());
    EXPECT_TRUE(f.sbMoveTop->isEnabled());
    Select(QStringLiteral("{A}"));
    f.MoveDown();
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("LevelCode")).AsString(), QStringLiteral("03."));
    ExpectSameAsReload("down through the reload");
    f.cdsData->Locate(QStringLiteral("ID"), Variant(QStringLiteral("{C7}")));
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("Code")).AsString(), QStringLiteral("02.007"));

    // To the top: last top-level node; its former siblings close the gap.
    Select(QStringLiteral("{B1}"));
    f.MoveTop();
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("LevelCode")).AsString(), QStringLiteral("04."));
    ExpectSameAsReload("to the top");
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("question 确认移动节点“B1”到一级节点？")));
}

TEST_P(DefLevelForms, ChoosingDeletingAndMovingTo)
{
    Seed({{"{A}", "01.", "甲", true}, {"{B}", "01.01.", "乙", false}, {"{C}", "02.", "丙", false},
          {"{D}", "03.", "丁", true}, {"{E}", "03.01.", "戊", false}});
    Db().Execute(QStringLiteral("INSERT INTO T0210200 (DocEntry, DocNum, VLevelCode) VALUES (1, 'T1', '03.01.')"));
    Messages messages;
    TDefLevelForm& f = Open();
    Select(QStringLiteral("{A}"));
    EXPECT_EQ(frameworktest::ErrorOf([&] { f.Choose(); }), QStringLiteral("只能选择最底级的凭证模板分类。"));
    EXPECT_TRUE(f.isVisible());
    Select(QStringLiteral("{B}"));
    f.Choose();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.ResultValue.ToString(), QStringLiteral("甲 - 乙"));

    // A class whose subtree a template uses stays; an unused one goes whole.
    f.show();
    Select(QStringLiteral("{D}"));
    f.DeleteNode();
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("warning 选择凭证模板分类“丁”已被使用，不可以删除。")));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0110100")).ToInt(), 5);
    Select(QStringLiteral("{A}"));
    f.DeleteNode();
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0110100")).ToInt(), 3);
    ExpectSameAsReload("deleted");
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("{C}"));

    // Move-to: the present parent refused, another node accepted.
    Select(QStringLiteral("{E}"));
    TDefLevelMoveToForm* moveTo = f.MoveToDialog();
    tallytest::ModalSteps steps{{QStringLiteral("DefLevelMoveToForm"), [&](QDialog& d) {
                                     auto& m = static_cast<TDefLevelMoveToForm&>(d);
                                     EXPECT_EQ(m.cdsData->RecordCount(), 2);
                                     m.cdsData->Locate(QStringLiteral("ID"), Variant(QStringLiteral("{D}")));
                                     m.tvTree->SelectKey(Variant(QStringLiteral("02.")));
                                     m.Confirm();
                                     EXPECT_TRUE(m.isVisible());
                                     m.tvTree->SelectKey(Variant(QStringLiteral("01.")));
                                     m.Confirm();
                                 }}};
    f.MoveNode();
    EXPECT_TRUE(moveTo->Moved);
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("warning 选择凭证模板分类无效。")));
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("LevelCode")).AsString(), QStringLiteral("01.01."));
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("FullName")).AsString(), QStringLiteral("戊"));
    ExpectSameAsReload("moved");
}

INSTANTIATE_TEST_SUITE_P(Backends, DefLevelForms, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
