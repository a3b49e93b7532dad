// The check-item condition frame: the format's tags and slot classes, the
// panel layout in quarters, the frame and owner heights, the fragment of
// the shown panels, typed codes, picks and the step buttons, on the
// in-process server of a temporary account set.

#include "client/QXListDataDM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/common/pickers/SelListForm.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/glqueryframes/FinGLCheckItemIfDBFrame.h"
#include "modules/glqueryframes/tests/BookHostForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/ErrorReport.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using frameworktest::ErrorOf;
using frameworktest::InProcessPlugin;
using platform::ClientDataSet;
using platform::Variant;
using Frame = TFinGLCheckItemIfDBFrame;

// GoogleTest finds a PrintTo through the namespace of its argument, so this one stands in the
// global namespace with QString and not in the unnamed one below. With it a failed comparison
// shows the text itself, in quotes.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

constexpr int W = 960;   // the frame's width in the layout cases

// "panel@left,top" per place, panels by their object names.
QStringList Places(const QString& format, int& height)
{
    QStringList out;
    for (const Frame::Place& p : Frame::LayOut(Frame::PanelsOf(format), W, height)) {
        // The panel's enum value is the index here, so the names must stand in the order of
        // Frame::Panel. A panel added or moved there needs the same change here, or the expected
        // texts name the wrong panel or the index runs past the array.
        static const char* names[] = {"S", "C", "D", "E", "W", "P", "DR1", "DR2", "DR3", "DR4", "DR5", "DR6",
                                      "DR7", "DR8", "Proj", "OG", "SO", "PO"};
        out << QStringLiteral("%1@%2,%3%4")
                   .arg(QLatin1String(names[p.panel]))
                   .arg(p.left)
                   .arg(p.top)
                   .arg(p.anchoredRight ? QStringLiteral("R") : QString());
    }
    return out;
}

// A tag counts only where an entry starts: at the start of the text, after "[" or after ";". The
// telling case is "O:" in "[PO:Y;]": the characters do occur there, but behind a P, so a plain
// substring search would answer true. The letter after the colon does not matter, since "S:N" has
// the tag as much as "S:Y".
TEST(CheckItemFormat, TagsAreWholeEntries)
{
    const struct {
        const char* format;
        const char* tag;
        bool present;
    } cases[] = {
        {"[SO:Y;]", "S:", false},        {"[SO:Y;]", "SO:", true},   {"[DR1:Y=20;]", "D:", false},
        {"[DR1:Y=20;]", "DR1:", true},   {"[D:N;]", "D:", true},     {"[C:Y;S:N;]", "S:", true},
        {"[PO:Y;]", "P:", false},        {"[PO:Y;]", "O:", false},   {"[OG:N;E:Y]", "E:", true},
        {"[W:Y]", "W:", true},           {"", "S:", false},          {"S:Y;", "S:", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Frame::HasTag(QLatin1String(c.format), QLatin1String(c.tag)), c.present) << c.format << " " << c.tag;
}

// "DR1:Y=" is six characters long, so in "[DR1:Y=20;D:Y;]" the class is read from the "2" up to
// the next ";" and gives 20. A "]" or the end of the text ends the number as well. An absent slot,
// an empty number and one that is no number all give -1.
TEST(CheckItemFormat, SlotClassesStartSixCharactersAfterTheTag)
{
    const struct {
        const char* format;
        int slot;
        int id;
    } cases[] = {
        {"[DR1:Y=20;D:Y;]", 1, 20}, {"[DR2:N=7]", 2, 7},  {"DR3:Y=12", 3, 12}, {"[DR4:Y=;]", 4, -1},
        {"[DR1:Y=20;]", 2, -1},     {"[DR5:Y=x;]", 5, -1}, {"[DR8:N=300;DR1:Y=4]", 8, 300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Frame::SlotClassOf(QLatin1String(c.format), c.slot), c.id) << c.format;
}

// The expected places come in the order LayOut returns them, which is a fixed panel order and not
// that of the format: "[E:Y;OG:N;PO:Y;SO:N;D:Y]" starts with D. The project needs no tag, comes
// last in the list and still sits in row 0.
TEST(CheckItemLayout, PanelsFillQuartersWithTheProjectInTheFirstRowsRightHalf)
{
    // The expected positions are computed from the frame's own widths, so the cases check the
    // arrangement and go on holding if a panel width changes.
    const int n = Frame::NarrowWidth;
    const int w = Frame::WideWidth;
    // The third quarter begins two narrow panels and 2 pixels before the right edge. It is
    // measured from the right because such panels are anchored there. The second quarter is
    // measured from the left instead, as n + 1.
    const QString third = QString::number(W - 2 * n - 2);
    // A wide panel placed here ends 2 pixels before the right edge. With W at 960 its left is 958
    // less the wide width.
    const QString rightHalf = QString::number(W - w - 2);
    const struct {
        const char* format;
        QStringList places;
        // A row is 37 high, so 37, 74 and 111 stand for one, two and three rows.
        int height;
    } cases[] = {
        // Department alone: left quarter of row 0, the project in the right half.
        {"[D:Y]", {"D@0,0", "Proj@" + rightHalf + ",0R"}, 37},
        // Supplier in row 0, customer left half of row 1, department its third quarter.
        {"[S:Y;C:N;D:Y;]", {"S@0,0", "C@0,37", "D@" + third + ",37R", "Proj@" + rightHalf + ",0R"}, 74},
        // Nothing: the project alone in row 0.
        {"", {"Proj@0,0"}, 37},
        {"[S:Y]", {"S@0,0", "Proj@" + rightHalf + ",0R"}, 37},
        // Customer without supplier takes row 0's left half.
        {"[C:Y]", {"C@0,0", "Proj@" + rightHalf + ",0R"}, 37},
        // In the first row a wide panel starts a new row after a narrow one.
        {"[D:Y;W:Y]", {"D@0,0", "W@0,37", "Proj@" + rightHalf + ",0R"}, 74},
        // Below it, after a narrow panel in the first quarter the wide one takes the right half ...
        {"[S:Y;D:Y;W:Y]", {"S@0,0", "D@0,37", "W@" + rightHalf + ",37R", "Proj@" + rightHalf + ",0R"}, 74},
        // ... and after one in the third quarter it starts a new row.
        {"[S:Y;C:Y;D:Y;W:Y]",
         {"S@0,0", "C@0,37", "D@" + third + ",37R", "W@0,74", "Proj@" + rightHalf + ",0R"},
         111},
        // Narrow panels: two in row 0, then four to a row; order D, SO, PO, E, OG.
        {"[E:Y;OG:N;PO:Y;SO:N;D:Y]",
         {"D@0,0", "SO@" + QString::number(n + 1) + ",0", "PO@0,37", "E@" + QString::number(n + 1) + ",37",
          "OG@" + third + ",37R", "Proj@" + rightHalf + ",0R"},
         74},
        {"[D:Y;SO:N;PO:Y;E:N;OG:Y;P:Y]",
         {"D@0,0", "SO@" + QString::number(n + 1) + ",0", "PO@0,37", "E@" + QString::number(n + 1) + ",37",
          "OG@" + third + ",37R", "P@0,74", "Proj@" + rightHalf + ",0R"},
         111},
        {"[D:Y;E:Y;DR1:Y=1;DR2:Y=2;]",
         {"D@0,0", "E@" + QString::number(n + 1) + ",0", "DR1@0,37", "DR2@" + rightHalf + ",37R",
          "Proj@" + rightHalf + ",0R"},
         74},
    };
    // In "[D:Y;W:Y]" the narrow D holds the left of row 0 and the project its right half, so the
    // wide W has to go to row 1 and the height is 2 * 37 = 74. With S in front, D already stands
    // in row 1 and W fits beside it, so the height is 74 again.
    for (const auto& c : cases) {
        // Starts at a value no layout gives, so a LayOut that leaves the height unset fails the
        // second check.
        int height = -1;
        // Places fills height here, so the check of the height must be a statement of its own
        // after this one. Inside one macro the order of the two reads would not be certain.
        EXPECT_EQ(Places(QLatin1String(c.format), height), c.places) << c.format;
        EXPECT_EQ(height, c.height) << c.format;
    }
}

// A typed code is a prefix: the pattern gets a "%" at its end, and TOP 1 takes the first match.
// The code goes into the command as text, so a quote in it has to be doubled.
TEST(CheckItemLayout, TypedCodesAreQuotedLiterals)
{
    EXPECT_EQ(Frame::TypedCodeCommand(Frame::Supplier, QStringLiteral("S0")),
              QStringLiteral("TOP 1 WHERE SuppCode Like 'S0%'"));
    // The single quote of O'B becomes two, which keeps the literal closed where it should be.
    // Undoubled it would end the literal after the O.
    EXPECT_EQ(Frame::TypedCodeCommand(Frame::Dept, QStringLiteral("O'B")),
              QStringLiteral("TOP 1 WHERE DeptCode Like 'O''B%'"));
    // Several parts may share a prefix. The one with the latest LastDate wins, and PartCode
    // decides between equal dates.
    EXPECT_EQ(Frame::TypedCodeCommand(Frame::Part, QStringLiteral("A")),
              QStringLiteral("TOP 1 WHERE PartCode Like 'A%' ORDER BY LastDate DESC, PartCode"));
    // Slot1 + 2 is the third slot. The command does not mention the slot: the class id given as
    // the last argument, here 20, restricts the items, and the code column is DacvCode.
    EXPECT_EQ(Frame::TypedCodeCommand(Frame::Panel(Frame::Slot1 + 2), QStringLiteral("P"), 20),
              QStringLiteral("TOP 1 WHERE ACheckID = 20 AND DacvCode Like 'P%' ORDER BY ACheckID,SortCode,DacvCode"));
}

// ------------------------------------------------------------------ on the server

class CheckItemFrame : public frameworktest::FrameworkSetTest {
protected:
    // The order matters. The framework must run before the lists can be reached, and the rows must
    // be on the server before the lists are read again and the frame is set up on them.
    void SetUp() override
    {
        // Without the plugin nothing further is built, and book and frame stay null.
        if (!StartPlugin())
            return;
        StartFramework();
        book = std::make_unique<glframetest::BookHostForm>();
        auto& set = env->server.Set(QStringLiteral("demo"));
        // The ids of each list have a range of their own: suppliers from 11, customers from 21,
        // departments from 31, check items from 201. An id in a fragment therefore shows which
        // list it came from.
        set.Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES "
                                   "(11, 'S001', '甲供应商'), (12, 'S002', '乙供应商'), (13, 'S003', '丙供应商')"));
        set.Execute(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (21, 'C001', '甲客户')"));
        set.Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES "
                                   "(31, 'D01', '财务部'), (32, 'D02', '销售部')"));
        // Each warehouse has a different plant, so a test can tell whether FTCode was taken along
        // with WHCode.
        set.Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES "
                                   "(41, 'F1', 'W01', '原料库'), (42, 'F2', 'W02', '成品库')"));
        set.Execute(QStringLiteral("INSERT INTO T0102051 (ACheckID, ACheckCode, ACheckName, SysTag) VALUES (20, '020', '工程', 0)"));
        // Both items share the prefix P0 and belong to class 20. The tests use this for a prefix
        // with two matches and for stepping inside one class.
        set.Execute(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName) VALUES "
                                   "(201, 20, 'P01', '一期'), (202, 20, 'P02', '二期')"));
        // The doubled quote stores the code SO'2, so this list holds a value that must be quoted
        // when it goes into a fragment.
        set.Execute(QStringLiteral("INSERT INTO T0108104 (SOCode, SOName) VALUES ('SO1', '华东'), ('SO''2', '华南')"));
        // Project and ProjCode differ on purpose of the checks: the record holds the number, such
        // as "2", and not PJ02.
        set.Execute(QStringLiteral("INSERT INTO T0100048 (Project, ProjCode, ProjTitle) VALUES "
                                   "(1, 'PJ01', '厂房'), (2, 'PJ02', '仓库扩建')"));
        // The shell's copies of the sales offices and projects, read again.
        for (const char* list : {"CDS_SalSO", "CDS_Project"}) {
            ClientDataSet& ds = QXDllExport::ListData->DataSetByName(QLatin1String(list));
            ds.Close();
            ds.Open();
        }
        frame = new Frame(book->plNote);
        // Set before InitFrame, so a change reported during the set-up would be in the list too.
        // The tests that expect an empty list rely on there being none.
        frame->OnChange = [this](int kind) { changes << kind; };
        frame->InitFrame();
    }
    // The dataset with the one record that holds the values of all panels, whether shown or not.
    // The tests read the results here rather than from the editors.
    ClientDataSet& Record() { return *frame->cdsItemWhere; }
    QString Text(const char* field) { return Record().FieldByName(QLatin1String(field)).AsString(); }
    // Writes a field straight into the record and posts it, without the lookup that CodeEntered
    // does. Names and titles are therefore not filled in, and OnChange is not called.
    void Set(const char* field, const Variant& value)
    {
        Record().Edit();
        Record().FieldByName(QLatin1String(field)).SetValue(value);
        Record().Post();
    }

    std::unique_ptr<glframetest::BookHostForm> book;
    Frame* frame = nullptr;
    // The kind passed to each OnChange call, in order. Its size is the number of reported changes.
    QList<int> changes;
};

// Checks the same one-row layout as the static cases, now on real widgets, together with the
// height of the owner, the tool tips and the picture.
TEST_P(CheckItemFrame, TheDepartmentFormatOfTheMultiColumnBookIsOneRow)
{
    book->resize(W, 300);
    book->show();
    // Showing and resizing send events that place the child widgets. They have to be handled
    // before a geometry is read.
    QApplication::processEvents();
    frame->ApplyCheckItemFormat(QStringLiteral("[D:Y]"), true);
    QApplication::processEvents();
    EXPECT_EQ(frame->height(), 37);
    // The owner is taller than the frame by Frame::ParentExtra, so 71 - 37 makes that 34.
    EXPECT_EQ(book->plNote->height(), 71);
    EXPECT_EQ(frame->Format(), QStringLiteral("[D:Y]"));
    EXPECT_EQ(frame->PanelWidget(Frame::Dept)->geometry(), QRect(0, 0, Frame::NarrowWidth, 37));
    // Measured against the frame's actual width and not against W, because W is the width of the
    // book form around it.
    EXPECT_EQ(frame->PanelWidget(Frame::Project)->geometry(),
              QRect(frame->width() - Frame::WideWidth - 2, 0, Frame::WideWidth, 37));
    EXPECT_TRUE(frame->PanelShown(Frame::Dept));
    EXPECT_FALSE(frame->PanelShown(Frame::Supplier));
    // isVisibleTo asks whether the panel would show if the frame did, so the answer does not
    // depend on the windows above.
    EXPECT_FALSE(frame->PanelWidget(Frame::Supplier)->isVisibleTo(frame));
    EXPECT_EQ(frame->PriorButton(Frame::Dept)->toolTip(), QStringLiteral("显示上一部门"));
    EXPECT_EQ(frame->NextButton(Frame::Project)->toolTip(), QStringLiteral("显示下一项目"));
    EXPECT_TRUE(frame->NextButton(Frame::Dept)->isVisibleTo(frame));
    // Without navigation the step buttons are hidden.
    frame->ApplyCheckItemFormat(QStringLiteral("[D:Y]"), false);
    EXPECT_FALSE(frame->NextButton(Frame::Dept)->isVisibleTo(frame));
    // Right-anchored panels follow a wider owner.
    frame->ApplyCheckItemFormat(QStringLiteral("[D:Y]"), true);
    book->resize(W + 100, 300);
    QApplication::processEvents();
    // The format is not applied again after the resize. The frame must move the project by itself,
    // and its x is worked out from the new width.
    EXPECT_EQ(frame->PanelWidget(Frame::Project)->x(), frame->width() - Frame::WideWidth - 2);
    EXPECT_TRUE(book->Render(QDir::currentPath() + QStringLiteral("/CheckItemFrameDept.png")));
}

// A slot takes its label from the name of its class only when the server has that class.
TEST_P(CheckItemFrame, SlotLabelsNameTheirClassElseTheSlot)
{
    frame->ApplyCheckItemFormat(QStringLiteral("[DR1:Y=20;DR2:N=99;DR3:Y=;]"), true);
    EXPECT_EQ(frame->SlotClass(1), 20);
    EXPECT_EQ(frame->PanelLabel(Frame::Slot1)->text(), QStringLiteral("工程"));
    // The format gives class 99, but no such class was inserted, so the slot ends up with -1 just
    // like the empty number of DR3. SlotClassOf alone only parses and would give 99.
    EXPECT_EQ(frame->SlotClass(2), -1);
    EXPECT_EQ(frame->PanelLabel(Frame::Panel(Frame::Slot1 + 1))->text(), QStringLiteral("核算项 2"));
    EXPECT_EQ(frame->SlotClass(3), -1);
    EXPECT_EQ(frame->PanelLabel(Frame::Panel(Frame::Slot1 + 2))->text(), QStringLiteral("核算项 3"));
    // The tool tip goes by the slot's number even though the label shows the name of the class.
    EXPECT_EQ(frame->NextButton(Frame::Slot1)->toolTip(), QStringLiteral("显示下一核算项1"));
    // A new format starts the slots afresh.
    frame->ApplyCheckItemFormat(QStringLiteral("[D:Y]"), true);
    EXPECT_EQ(frame->SlotClass(1), -1);
}

// The conditions come in a fixed order joined by AND, ids bare and codes quoted. The warehouse
// gives two conditions, WHCode and FTCode. Project is in the fragment although no format has a tag
// for it.
TEST_P(CheckItemFrame, TheFragmentHasTheValuesOfTheShownPanelsOnly)
{
    frame->ApplyCheckItemFormat(QStringLiteral("[S:Y;C:N;D:Y;E:N;W:Y;P:N;OG:N;SO:Y;PO:N;DR1:Y=20;DR8:N=20]"), false);
    // All panels but the project are asked for here and none has a value. The result is an empty
    // text, without a stray AND.
    EXPECT_EQ(frame->GetItemWhere(), QString());
    Set("SupplierID", Variant(11));
    Set("CustomerID", Variant(21));
    Set("DeptID", Variant(31));
    Set("EmpID", Variant(5));
    Set("PartID", Variant(7));
    Set("WHCode", Variant(QStringLiteral("W01")));
    Set("FTCode", Variant(QStringLiteral("F1")));
    // Set does no lookup, so a project that the list lacks can be used here to check the quoting:
    // PJ'1 becomes 'PJ''1'.
    Set("Project", Variant(QStringLiteral("PJ'1")));
    Set("OGCode", Variant(QStringLiteral("OG1")));
    Set("SOCode", Variant(QStringLiteral("SO'2")));
    Set("POCode", Variant(QStringLiteral("PO1")));
    Set("DefRef1", Variant(201));
    Set("DefRef8", Variant(0));   // 0 is no value for a slot
    EXPECT_EQ(frame->GetItemWhere(),
              QStringLiteral("SupplierID = 11 AND CustomerID = 21 AND DeptID = 31 AND EmpID = 5 AND PartID = 7"
                             " AND WHCode = 'W01' AND FTCode = 'F1' AND Project = 'PJ''1' AND OGCode = 'OG1'"
                             " AND SOCode = 'SO''2' AND POCode = 'PO1' AND DefRef1 = 201"));
    // The values stay, but only the shown panels count.
    frame->ApplyCheckItemFormat(QStringLiteral("[D:Y]"), true);
    // Supplier, customer and the rest still have their values in the record, but their panels are
    // hidden. Leaving them in would filter by something the user cannot see.
    EXPECT_EQ(frame->GetItemWhere(), QStringLiteral("DeptID = 31 AND Project = 'PJ''1'"));
    // A pending edit counts.
    Record().Edit();
    Record().FieldByName(QStringLiteral("DeptID")).SetValue(Variant(32));
    // The edit has not been posted by the test, yet 32 counts and not the posted 31.
    EXPECT_EQ(frame->GetItemWhere(), QStringLiteral("DeptID = 32 AND Project = 'PJ''1'"));
    // A supplier id of 0 or less is no condition.
    frame->ApplyCheckItemFormat(QStringLiteral("[S:Y]"), true);
    Set("SupplierID", Variant(0));
    // The project is always among the shown panels, so it must be emptied before the fragment can
    // be empty.
    Set("Project", Variant::Null());
    EXPECT_EQ(frame->GetItemWhere(), QString());
}

// Goes through CodeEntered first and then through the editor. The first throws its refusal, the
// second hands it to the error handler and returns false.
TEST_P(CheckItemFrame, TypedCodesTakeTheFirstMatchOrAreRefused)
{
    frame->ApplyCheckItemFormat(QStringLiteral("[S:Y;D:Y;W:Y;P:Y;DR1:Y=20]"), true);
    frame->CodeEntered(Frame::Supplier, QStringLiteral("S002"));
    EXPECT_EQ(Record().FieldByName(QStringLiteral("SupplierID")).AsInteger(), 12);
    EXPECT_EQ(Text("SuppName"), QStringLiteral("乙供应商"));
    // Not found: the panel's message, the value unchanged.
    EXPECT_EQ(ErrorOf([&] { frame->CodeEntered(Frame::Supplier, QStringLiteral("X'")); }),
              QStringLiteral("未找到指定供应商编号记录！"));
    EXPECT_EQ(Text("SuppCode"), QStringLiteral("S002"));
    EXPECT_EQ(ErrorOf([&] { frame->CodeEntered(Frame::Part, QStringLiteral("NONE")); }),
              QStringLiteral("未找到指定存货编码记录！"));
    EXPECT_EQ(ErrorOf([&] { frame->CodeEntered(Frame::Dept, QStringLiteral("Z")); }),
              QStringLiteral("未找到指定部门编号记录！"));
    // The warehouse brings its plant.
    frame->CodeEntered(Frame::Warehouse, QStringLiteral("W02"));
    EXPECT_EQ(Text("FTCode"), QStringLiteral("F2"));
    EXPECT_EQ(Text("WHName"), QStringLiteral("成品库"));
    // A check item of the slot's class.
    frame->CodeEntered(Frame::Slot1, QStringLiteral("P0"));
    EXPECT_EQ(Record().FieldByName(QStringLiteral("DefRef1")).AsInteger(), 201);
    EXPECT_EQ(Text("DefRef1Name"), QStringLiteral("一期"));
    // The department and part panels are shown too, but their codes were refused and so they add
    // nothing.
    EXPECT_EQ(frame->GetItemWhere(),
              QStringLiteral("SupplierID = 12 AND WHCode = 'W02' AND FTCode = 'F2' AND DefRef1 = 201"));
    // An empty text clears the panel.
    frame->CodeEntered(Frame::Supplier, QString());
    EXPECT_TRUE(Record().FieldByName(QStringLiteral("SupplierID")).IsNull());
    EXPECT_TRUE(Record().FieldByName(QStringLiteral("SuppName")).IsNull());

    // Typed into the editor: the same, and a refusal keeps the text.
    QStringList reported;
    // The handler holds a reference to the local list, so the former one has to be put back before
    // the test ends. The checks in between are EXPECTs, which do not leave the function and skip
    // that step.
    const platform::ui::ErrorHandler previous =
        platform::ui::SetErrorHandler([&](QWidget*, const QString& message) { reported << message; });
    platform::ui::CustomEdit* edit = frame->CodeEdit(Frame::Dept);
    edit->SetEditText(QStringLiteral("D02"));
    EXPECT_TRUE(edit->PostEditValue());
    EXPECT_TRUE(reported.isEmpty()) << reported.join(u' ').toStdString();
    // Ends the edit that the accepted D02 left open. Otherwise the Cancel further down would take
    // back D02 as well as the refused text.
    Record().CheckBrowseMode();
    EXPECT_EQ(Record().FieldByName(QStringLiteral("DeptID")).AsInteger(), 32);
    edit->SetEditText(QStringLiteral("ZZ"));
    EXPECT_FALSE(edit->PostEditValue());
    platform::ui::SetErrorHandler(previous);
    EXPECT_EQ(reported, QStringList{QStringLiteral("未找到指定部门编号记录！")});
    // The refused text stays in the editor for correction, while the record keeps department 32.
    EXPECT_EQ(edit->EditText(), QStringLiteral("ZZ"));
    Record().Cancel();
    EXPECT_EQ(Record().FieldByName(QStringLiteral("DeptID")).AsInteger(), 32);
}

// A step that finds a row takes its id, code and name and calls OnChange once with kind 1. A step
// past either end leaves the record as it is and reports nothing.
TEST_P(CheckItemFrame, StepButtonsMoveThroughTheListsAndTakeNothingPastTheEnds)
{
    frame->ApplyCheckItemFormat(QStringLiteral("[D:Y;SO:Y;DR1:Y=20]"), true);
    // No value: back takes nothing, forward the first row.
    frame->StepValue(Frame::Dept, false);
    EXPECT_TRUE(Record().FieldByName(QStringLiteral("DeptID")).IsNull());
    EXPECT_TRUE(changes.isEmpty());
    frame->StepValue(Frame::Dept, true);
    EXPECT_EQ(Text("DeptCode"), QStringLiteral("D01"));
    EXPECT_EQ(Text("DeptName"), QStringLiteral("财务部"));
    EXPECT_EQ(changes, QList<int>{1});
    frame->StepValue(Frame::Dept, true);
    EXPECT_EQ(Text("DeptCode"), QStringLiteral("D02"));
    frame->StepValue(Frame::Dept, true);   // past the end: nothing
    EXPECT_EQ(Text("DeptCode"), QStringLiteral("D02"));
    EXPECT_EQ(changes.size(), 2);
    // Back from D02 gives D01, which shows that the refused step past the end did not move the
    // position.
    frame->StepValue(Frame::Dept, false);
    EXPECT_EQ(Text("DeptCode"), QStringLiteral("D01"));
    frame->StepValue(Frame::Dept, false);   // before the start: nothing
    EXPECT_EQ(Text("DeptCode"), QStringLiteral("D01"));
    EXPECT_EQ(changes.size(), 3);

    // The slot's items of its class.
    frame->StepValue(Frame::Slot1, true);
    EXPECT_EQ(Text("DefRef1Code"), QStringLiteral("P01"));
    frame->StepValue(Frame::Slot1, true);
    EXPECT_EQ(Record().FieldByName(QStringLiteral("DefRef1")).AsInteger(), 202);
    EXPECT_EQ(Text("DefRef1Name"), QStringLiteral("二期"));
    // A typed value is where the next step starts.
    frame->CodeEntered(Frame::Slot1, QStringLiteral("P01"));
    frame->StepValue(Frame::Slot1, true);
    EXPECT_EQ(Text("DefRef1Code"), QStringLiteral("P02"));

    // The copied sales offices: the code alone.
    frame->StepValue(Frame::SalesOffice, true);
    // The order of the two sales offices is left open: it is enough that the first step gives a
    // code and the second a different one.
    const QString first = Text("SOCode");
    EXPECT_FALSE(first.isEmpty());
    frame->StepValue(Frame::SalesOffice, true);
    EXPECT_NE(Text("SOCode"), first);
    // Three steps of the department, three of the slot and two of the sales office were taken. The
    // typed P01 is not among them, since CodeEntered does not call OnChange.
    EXPECT_EQ(changes.size(), 8);
}

// Covers a list with two key fields, the warehouse, and a slot whose picker holds the items of its
// class.
TEST_P(CheckItemFrame, APickTakesTheChosenRowOfThePanelsPicker)
{
    frame->ApplyCheckItemFormat(QStringLiteral("[W:Y;DR2:N=20;]"), true);
    // The picker shown modally: the second row chosen.
    const auto pickSecond = [] {
        // PickValue does not return while its modal picker is open, so the choice must be queued
        // before the call. The timer then fires inside the picker's own event loop.
        QTimer::singleShot(0, [] {
            auto* picker = qobject_cast<TSelListForm*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            // With fewer than two rows First and Next would not reach a second one, and a wrong
            // pick could not be told from a short list.
            ASSERT_GE(picker->cdsData->RecordCount(), 2);
            picker->cdsData->First();
            picker->cdsData->Next();
            picker->Choose();
        });
    };
    pickSecond();
    frame->PickValue(Frame::Warehouse);
    EXPECT_EQ(Text("WHCode"), QStringLiteral("W02"));
    EXPECT_EQ(Text("FTCode"), QStringLiteral("F2"));
    EXPECT_EQ(Text("WHName"), QStringLiteral("成品库"));
    const Frame::Panel slot2 = Frame::Panel(Frame::Slot1 + 1);
    pickSecond();
    frame->PickValue(slot2);
    EXPECT_EQ(Record().FieldByName(QStringLiteral("DefRef2")).AsInteger(), 202);
    EXPECT_EQ(Text("DefRef2Code"), QStringLiteral("P02"));
    EXPECT_EQ(frame->GetItemWhere(), QStringLiteral("WHCode = 'W02' AND FTCode = 'F2' AND DefRef2 = 202"));
    // Cancel changes nothing; a read-only code edit opens no picker.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    frame->PickValue(Frame::Warehouse);
    EXPECT_EQ(Text("WHCode"), QStringLiteral("W02"));
    frame->CodeEdit(Frame::Warehouse)->SetReadOnly(true);
    // No timer is queued this time. A picker that opened in spite of the read-only edit would wait
    // for a user and hold up the test.
    frame->PickValue(Frame::Warehouse);
    // An empty text would normally clear the warehouse. On a read-only edit it must not, so W02
    // stays.
    frame->CodeEntered(Frame::Warehouse, QString());
    EXPECT_EQ(Text("WHCode"), QStringLiteral("W02"));
    // Picks do not call OnChange, and neither do typed codes; the step buttons do.
    EXPECT_TRUE(changes.isEmpty());
}

// The record holds the project's number as text in Project and its title in ProjectDesc.
// ProjectChanged brings the title into line after Project has been written.
TEST_P(CheckItemFrame, TheProjectTakesItsTitleFromTheList)
{
    frame->ApplyCheckItemFormat(QStringLiteral("[D:Y]"), true);
    // The title checks depend on the reread list with exactly the two projects of SetUp.
    ASSERT_EQ(frame->cdsProject->RecordCount(), 2);
    Set("Project", Variant(QStringLiteral("2")));
    frame->ProjectChanged();
    EXPECT_EQ(Text("ProjectDesc"), QStringLiteral("仓库扩建"));
    // A project the list lacks: both cleared; an empty one as well.
    Set("Project", Variant(QStringLiteral("9")));
    frame->ProjectChanged();
    EXPECT_TRUE(Record().FieldByName(QStringLiteral("Project")).IsNull());
    EXPECT_TRUE(Record().FieldByName(QStringLiteral("ProjectDesc")).IsNull());
    // The steps: the first project with its title, then the next.
    frame->StepValue(Frame::Project, false);
    EXPECT_TRUE(Record().FieldByName(QStringLiteral("Project")).IsNull());
    frame->StepValue(Frame::Project, true);
    EXPECT_EQ(Text("Project"), QStringLiteral("1"));
    EXPECT_EQ(Text("ProjectDesc"), QStringLiteral("厂房"));
    frame->StepValue(Frame::Project, true);
    EXPECT_EQ(Text("ProjectDesc"), QStringLiteral("仓库扩建"));
    EXPECT_EQ(frame->GetItemWhere(), QStringLiteral("Project = '2'"));
    // Only the two forward steps that found a project are reported. The writes by Set, the calls
    // of ProjectChanged and the step back from an empty value are not.
    EXPECT_EQ(changes, (QList<int>{1, 1}));
}

// Applies a format that needs several rows, fills some panels so that the picture shows values,
// and ends with the release of the selectors.
TEST_P(CheckItemFrame, ManyPanelsRender)
{
    book->resize(W, 300);
    book->show();
    QApplication::processEvents();
    frame->ApplyCheckItemFormat(QStringLiteral("[S:Y;C:N;D:Y;SO:N;E:Y;W:N;P:Y;DR1:Y=20;]"), true);
    frame->CodeEntered(Frame::Supplier, QStringLiteral("S001"));
    frame->CodeEntered(Frame::Warehouse, QStringLiteral("W01"));
    frame->StepValue(Frame::Slot1, true);
    QApplication::processEvents();
    // The owner follows the frame's height by the same margin as with a single row.
    EXPECT_EQ(book->plNote->height(), frame->height() + Frame::ParentExtra);
    EXPECT_TRUE(book->Render(QDir::currentPath() + QStringLiteral("/CheckItemFrameMany.png")));
    // Closes the record. GetItemWhere must still answer afterwards, with an empty text instead of
    // an error about a closed dataset.
    frame->FreeSelectors();
    EXPECT_FALSE(Record().Active());
    EXPECT_EQ(frame->GetItemWhere(), QString());
}

// Each TEST_P above runs once per backend. The plain TESTs at the top use only static functions
// and run once, without a server.
INSTANTIATE_TEST_SUITE_P(Backends, CheckItemFrame, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The text becomes part of the test's name, for which GoogleTest
                             // allows only letters, digits and underscores.
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
