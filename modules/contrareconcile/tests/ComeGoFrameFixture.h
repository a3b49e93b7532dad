#pragma once
// The current-account frames in the book host form on the in-process server
// of a temporary account set: four current accounts (2202 "S:Y;C:Y;",
// 1122 "C:Y;", 6601 "D:Y;", 2241 "SO:Y;") and one that is not current,
// suppliers S001, S002, S'03 (a quote in the code) and T100, the current GL
// period 3 (2026-03). Errors the controls report go to `reported`, message
// boxes to `messages` (answered yes).
//
//   class MyFrameTest : public contrarecontest::FrameCase<MyFrame> {};
//   Frame().cdsWhere …; PickAccount(2202); Type("S00");

#include "framework/tests/FrameworkSetTest.h"
#include "modules/glqueryframes/tests/BookHostForm.h"

#include "client/QXListDataDM.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace contrarecontest {

inline std::string BackendName(const ::testing::TestParamInfo<tallytest::Backend>& backend)
{
    return tallytest::BackendText(backend.param);
}

template <class FrameType>
class FrameCase : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        tallytest::AccountSetDb& db = Db();
        db.Execute(QStringLiteral(
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, Frozen, "
            "DC, CurrCode, ACItemFormat, ComeAndGoCheck) VALUES "
            "(1, '1122', '应收账款', '应收账款', 1, 1, '1.01.', 1, 0, 'D', 'RMB', 'C:Y;', 1), "
            "(2, '2202', '应付账款', '应付账款', 2, 1, '2.01.', 1, 0, 'C', 'RMB', 'C:Y;S:Y;', 1), "
            "(3, '6601', '销售费用', '销售费用', 5, 1, '5.01.', 1, 0, 'D', 'RMB', 'D:Y;', 1), "
            "(4, '2241', '其他应付款', '其他应付款', 2, 1, '2.02.', 1, 0, 'C', 'RMB', 'SO:Y;', 1), "
            "(5, '1001', '库存现金', '库存现金', 1, 1, '1.02.', 1, 0, 'D', 'RMB', '', 0)"));
        db.Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus) VALUES "
                                  "(7, 'S001', '华东钢材', 'AC'), (8, 'S002', '华东铝材', 'AC'), "
                                  "(9, 'S''03', '引号木业', 'AC'), (10, 'T100', '北方木业', 'AC')"));
        StartFramework();
        platform::ClientDataSet& init = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_SysInitInfo"));
        init.Edit();
        init.FieldByName(QStringLiteral("GLStartPeriodID")).SetAsInteger(1);
        init.FieldByName(QStringLiteral("GLNowPeriodID")).SetAsInteger(3);
        init.Post();
        previous = platform::ui::SetErrorHandler([this](QWidget*, const QString& m) { reported << m; });
        host = std::make_unique<glframetest::BookHostForm>();
    }
    void TearDown() override
    {
        if (!env)
            return;
        platform::ui::SetErrorHandler(previous);
        host.reset();
        in.reset();
        env.reset();
    }

    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }

    FrameType& Frame()
    {
        if (!frame) {
            frame = host->template Place<FrameType>();
            frame->InitFrame();
        }
        return *frame;
    }
    QString Text(const char* field) { return Frame().cdsWhere->FieldByName(QLatin1String(field)).AsString(); }
    platform::Variant Value(const char* field) { return Frame().cdsWhere->FieldByName(QLatin1String(field)).Value(); }
    void Set(const char* field, const platform::Variant& value)
    {
        platform::ClientDataSet& where = *Frame().cdsWhere;
        if (where.State() == platform::dsBrowse)
            where.Edit();
        where.FieldByName(QLatin1String(field)).SetValue(value);
    }
    // The account chosen in the drop-down by a double-click.
    void PickAccount(int id)
    {
        Frame().edBeginAcctCodePropertiesInitPopup();
        ASSERT_TRUE(Frame().cdsAccount->Locate(QStringLiteral("AcctID"), platform::Variant(id)));
        Frame().grdDataDblClick();
    }
    // A code typed into the item box (empty: cleared); the error text or "".
    QString Type(const QString& text)
    {
        platform::Variant value(text);
        QString message;
        bool error = false;
        Frame().edItemCodePropertiesValidate(value, message, error);
        return error ? message : QString();
    }
    static void TypeInto(QLineEdit* edit, const char* text)
    {
        edit->setText(QLatin1String(text));
        emit edit->editingFinished();
    }

    std::unique_ptr<glframetest::BookHostForm> host;
    FrameType* frame = nullptr;
    QStringList reported;
    tallytest::RecordedMessages messages;
    platform::ui::ErrorHandler previous;
};

} // namespace contrarecontest
