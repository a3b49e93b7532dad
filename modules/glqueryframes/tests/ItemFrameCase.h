/*
 * Gives each test a freshly filled account set, one query frame placed on a host form, and short
 * ways to drive that frame. SetUp builds from the outside in: server, plugin, host, rows, period
 * settings, and last the frame, whose InitFrame starts from what is there by then. Tests act on
 * the frame through SetItemType, TypeItem or a whole record from Packet, and read the outcome back
 * with Text, Value and Values. The state they share is the condition record in frame->cdsWhere,
 * which SetItemType leaves in edit mode.
 */
#pragma once
// The fixture of the two auxiliary-item strips (the item books' frame and
// its linked twin) in the book host form on the in-process server of a
// temporary account set: five accounts of several item formats, three
// suppliers (two starting "华东"), two customer groups, a district tree,
// the current GL period 3 with the ledger from period 2.

#include "modules/glqueryframes/tests/BookHostForm.h"

#include "client/QXListDataDM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/DefDistrictForm.h"
#include "framework/common/pickers/SelListForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/glqueryframes/SelCheckItemClassForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "testing/ClusterSkip.h"
#include "testing/ModalSteps.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::Variant;

// GoogleTest calls this when an assertion on a QString fails. The quotes make an empty text
// visible in the message.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace itemframetest {

inline const QString kAll = QStringLiteral("全部");

// Moves the cursor of the dataset itself and leaves it on the first row, so a test that had
// located a row must locate it again afterwards.
inline QStringList Values(ClientDataSet& ds, const QString& field)
{
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(field).AsString();
    ds.First();
    return out;
}

// Collects reported errors for as long as it lives. The handler holds this object's address, so
// the object must stay where it was built; the destructor puts the earlier handler back.
struct ErrorRecorder {
    QStringList texts;
    platform::ui::ErrorHandler previous;
    ErrorRecorder()
    {
        previous = platform::ui::SetErrorHandler([this](QWidget*, const QString& message) { texts << message; });
    }
    ~ErrorRecorder() { platform::ui::SetErrorHandler(previous); }
};

template <class Frame>
class ItemFrameCase : public ::testing::TestWithParam<tallytest::Backend> {
protected:
    // Declaration order matters: members are destroyed in reverse, so the host goes first, then
    // the plugin, and last the fixture whose shell the plugin was built on.
    std::unique_ptr<tallytest::PluginFixture> fixture;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
    std::unique_ptr<glframetest::BookHostForm> host;
    // Points at the frame that host placed; nothing is deleted through it here.
    Frame* frame = nullptr;

    void SetUp() override
    {
        // On this path all pointers stay null, so nothing below may be reached.
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        fixture = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        in = std::make_unique<frameworktest::InProcessPlugin>(*fixture->shell);
        host = std::make_unique<glframetest::BookHostForm>();
        tallytest::AccountSetDb& db = env().server.Set(QStringLiteral("demo"));
        // ACItemFormat decides which item types list an account: 'C:Y;' puts 1122 and 2203 under
        // type C, and 'DR1:Y=3;' puts 5001 under DEF:3.
        db.Execute(QStringLiteral(
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, Frozen, "
            "DC, CurrCode, ACItemFormat) VALUES "
            "(1, '1122', '应收账款', '应收账款', 1, 1, '1.01.', 1, 0, 'D', 'RMB', 'C:Y;'), "
            "(2, '2202', '应付账款', '应付账款', 2, 1, '2.01.', 1, 0, 'C', 'RMB', 'S:Y;'), "
            "(3, '2203', '预收账款', '预收账款', 2, 1, '2.02.', 1, 1, 'C', 'RMB', 'C:Y;'), "
            "(4, '5001', '管理费用', '管理费用', 5, 1, '5.01.', 1, 0, 'D', 'RMB', 'D:Y;DR1:Y=3;'), "
            "(5, '1405', '库存商品', '库存商品', 1, 1, '1.02.', 1, 0, 'D', 'RMB', 'P:Y;W:Y;')"));
        db.Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES "
                                  "(7, 'S001', '华东钢材'), (8, 'S002', '华东铝材'), (9, 'T100', '北方木业')"));
        db.Execute(QStringLiteral("INSERT INTO T0108011 (CustGroupID, CustGroupName) VALUES (1, '批发'), (2, '零售')"));
        // Level codes grow by three digits per level: 001 is the parent of 001001 and 001002.
        db.Execute(QStringLiteral(
            "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, PLevelCode, Levels, IsLeaf) "
            "VALUES ('d1', 10, 12, '310000', '上海', '上海', '001', NULL, 1, 0), "
            "('d2', 10, 14, '310101', '黄浦区', '上海黄浦区', '001001', '001', 2, 1), "
            "('d3', 10, 14, '310104', '徐汇区', '上海徐汇区', '001002', '001', 2, 1)"));
        // The current GL period 3 (2026-03), the ledger from period 2.
        ClientDataSet& init = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_SysInitInfo"));
        // Set before InitFrame, which takes period 3 from here into the period editors.
        init.Edit();
        init.FieldByName(QStringLiteral("GLStartPeriodID")).SetAsInteger(2);
        init.FieldByName(QStringLiteral("GLNowPeriodID")).SetAsInteger(3);
        init.Post();

        frame = host->template Place<Frame>();
        frame->InitFrame();
    }

    tallytest::PluginFixture& env() { return *fixture; }
    glframetest::BookHostForm& book() { return *host; }
    ClientDataSet& Where() { return *frame->cdsWhere; }
    QString Text(const char* field) { return Where().FieldByName(QLatin1String(field)).AsString(); }
    Variant Value(const char* field) { return Where().FieldByName(QLatin1String(field)).Value(); }

    // Calls Edit only from browse state, so an edit already begun goes on. The record is not
    // posted, and tests write further fields directly after this call.
    void SetItemType(const QString& type)
    {
        if (Where().State() == platform::dsBrowse)
            Where().Edit();
        Where().FieldByName(QStringLiteral("ItemType")).SetAsString(type);
    }

    // A condition record as another form hands it over: a copy of the
    // frame's record (without some fields, with extra ones) and the given
    // values, in a packet.
    QString Packet(const QMap<QString, Variant>& values, const QStringList& without = {},
                   const QStringList& extra = {})
    {
        ClientDataSet packet;
        for (int i = 0; i < Where().FieldCount(); ++i) {
            const platform::Field& f = Where().Fields(i);
            if (!without.contains(f.FieldName()))
                packet.AddField(f.FieldName(), f.DataType(), f.Size());
        }
        for (const QString& name : extra)
            packet.AddField(name, platform::FieldType::String, 20);
        // The fields must all be defined before the dataset is created.
        packet.CreateDataSet();
        packet.Append();
        // The caller's record starts as a copy of this one.
        for (int i = 0; i < packet.FieldCount(); ++i)
            if (const platform::Field* own = Where().FindField(packet.Fields(i).FieldName()))
                packet.Fields(i).SetValue(own->Value());
        // Given values go in after the copy and so replace it. A key that is no field of the
        // frame's record must also be named in extra.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            packet.FieldByName(it.key()).SetValue(it.value());
        packet.Post();
        return packet.XMLData();
    }

    // Types a text into the item editor and leaves it.
    void TypeItem(const QString& text)
    {
        frame->edItemCode->SetEditText(text);
        frame->edItemCode->PostEditValue();
    }
};


} // namespace itemframetest
