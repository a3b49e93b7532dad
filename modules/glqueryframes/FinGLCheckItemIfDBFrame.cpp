/*
 * Turns a strip of small panels, each holding one value such as a supplier or a department, into a
 * WHERE condition for ledger queries. A format text chooses the panels; typed codes, pickers,
 * drop-down lists and step buttons all end as writes to the single row of cdsItemWhere, to which
 * the editors are bound. GetItemWhere reads that row back for the shown panels only. InitFrame
 * must run before ApplyCheckItemFormat, since it creates the row and connects the class list.
 * After FreeSelectors the row is closed, and values can be neither taken nor read until InitFrame
 * runs again.
 */
#include "modules/glqueryframes/FinGLCheckItemIfDBFrame.h"

#include "client/QXListDataDM.h"
#include "client/ShellText.h"
#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelDeptForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "framework/common/pickers/SelPartForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/pickers/SelWHForm.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
using ShellText::Quoted;
using Frame = TFinGLCheckItemIfDBFrame;

namespace {

// What each panel is: caption, format tag, width, the record's fields, the
// step hint's name, the typed-code look-up and its message, and the list
// fields a picked or stepped row is read from.
struct PanelDef {
    // BuildPanel drops the first two letters to name the parts: "plDept" gives lbDept,
    // btnPriorDept and btnNextDept.
    const char* objectName;   // "plSupplier" ...
    const char* caption;
    const char* tag;          // empty: always shown (the project)
    // A wide panel takes WideWidth, one half of a row in LayOut; the others take NarrowWidth, two
    // to a half.
    bool wide;
    const char* idField;      // record fields; null when the panel has none of that kind
    const char* codeField;
    const char* nameField;
    const char* hintName;
    const char* provider;     // typed-code look-up; null: a lookup list
    const char* providerCode;
    const char* notFound;
    // These three pair up with idField, codeField and nameField, and TakeRow copies along the
    // pairs. For the department, DeptID, DeptCode and DeptName of the found row go to the record
    // fields of the same names; for a slot, DacvID goes to DefRef1 and so on.
    const char* listId;       // the fields of the picker's (or list's) row
    const char* listCode;
    const char* listName;
};

// Indexed directly by the Panel value, so the rows must stand in the order of that enumeration: a
// row moved here without its enumerator would give a panel the captions, fields and provider of
// another.
constexpr PanelDef Defs[Frame::PanelCount] = {
    {"plSupplier", "供应商", "S:", true, "SupplierID", "SuppCode", "SuppName", "供应商", "QX_DMSupplier", "SuppCode",
     "未找到指定供应商编号记录！", "SupplierID", "SuppCode", "SuppName"},
    {"plCustomer", "客户", "C:", true, "CustomerID", "CustCode", "CustName", "客户", "QX_DMCustomer", "CustCode",
     "未找到指定客户编号记录！", "CustomerID", "CustCode", "CustName"},
    {"plDept", "部门", "D:", false, "DeptID", "DeptCode", "DeptName", "部门", "QX_DMDept", "DeptCode",
     "未找到指定部门编号记录！", "DeptID", "DeptCode", "DeptName"},
    {"plEmp", "职员", "E:", false, "EmpID", "EmpCode", "EmpName", "职员", "QX_DMEmployee", "EmpCode",
     "未找到指定职员号记录！", "EmpID", "EmpCode", "EmpName"},
    // The warehouse's "id" is its plant code FTCode.
    {"plWH", "仓库", "W:", true, "FTCode", "WHCode", "WHName", "仓库", "QX_BMListWH", "WHCode",
     "未找到指定仓库号记录！", "FTCode", "WHCode", "WHName"},
    {"plPart", "存货", "P:", true, "PartID", "PartCode", "PartDesc", "存货", "QX_BMListMateriel", "PartCode", nullptr,
     "PartID", "PartCode", "PartDesc"},
    {"plDefRef1", "核算项 1", "DR1:", true, "DefRef1", "DefRef1Code", "DefRef1Name", "核算项1", "QX_FINBaseACheckItem",
     "DacvCode", "未找到指定核销项编号记录！", "DacvID", "DacvCode", "DacvName"},
    {"plDefRef2", "核算项 2", "DR2:", true, "DefRef2", "DefRef2Code", "DefRef2Name", "核算项2", "QX_FINBaseACheckItem",
     "DacvCode", "未找到指定核销项编号记录！", "DacvID", "DacvCode", "DacvName"},
    {"plDefRef3", "核算项 3", "DR3:", true, "DefRef3", "DefRef3Code", "DefRef3Name", "核算项3", "QX_FINBaseACheckItem",
     "DacvCode", "未找到指定核销项编号记录！", "DacvID", "DacvCode", "DacvName"},
    {"plDefRef4", "核算项 4", "DR4:", true, "DefRef4", "DefRef4Code", "DefRef4Name", "核算项4", "QX_FINBaseACheckItem",
     "DacvCode", "未找到指定核销项编号记录！", "DacvID", "DacvCode", "DacvName"},
    {"plDefRef5", "核算项 5", "DR5:", true, "DefRef5", "DefRef5Code", "DefRef5Name", "核算项5", "QX_FINBaseACheckItem",
     "DacvCode", "未找到指定核销项编号记录！", "DacvID", "DacvCode", "DacvName"},
    {"plDefRef6", "核算项 6", "DR6:", true, "DefRef6", "DefRef6Code", "DefRef6Name", "核算项6", "QX_FINBaseACheckItem",
     "DacvCode", "未找到指定核销项编号记录！", "DacvID", "DacvCode", "DacvName"},
    {"plDefRef7", "核算项 7", "DR7:", true, "DefRef7", "DefRef7Code", "DefRef7Name", "核算项7", "QX_FINBaseACheckItem",
     "DacvCode", "未找到指定核销项编号记录！", "DacvID", "DacvCode", "DacvName"},
    {"plDefRef8", "核算项 8", "DR8:", true, "DefRef8", "DefRef8Code", "DefRef8Name", "核算项8", "QX_FINBaseACheckItem",
     "DacvCode", "未找到指定核销项编号记录！", "DacvID", "DacvCode", "DacvName"},
    {"plProject", "工程项目", "", true, nullptr, "Project", "ProjectDesc", "项目", nullptr, nullptr, nullptr, nullptr,
     "Project", "ProjTitle"},
    {"plOGCode", "销售事业部", "OG:", false, nullptr, "OGCode", nullptr, "销售事业部", nullptr, nullptr, nullptr, nullptr,
     "OGCode", nullptr},
    {"plSOCode", "销售部门", "SO:", false, nullptr, "SOCode", nullptr, "销售部门", nullptr, nullptr, nullptr, nullptr,
     "SOCode", nullptr},
    {"plPOCode", "采购部门", "PO:", false, nullptr, "POCode", nullptr, "采购部门", nullptr, nullptr, nullptr, nullptr,
     "POCode", nullptr},
};

const PanelDef& Def(Frame::Panel p)
{
    return Defs[p];
}

// The slots are SlotCount consecutive Panel values from Slot1 on, which is also why Slot1 + k - 1
// elsewhere gives the panel of slot k.
bool IsSlot(Frame::Panel p)
{
    return p >= Frame::Slot1 && p < Frame::Slot1 + Frame::SlotCount;
}

// Relies on the project and the three organisation panels being the last Panel values. These have
// a drop-down list instead of a typed code and a picker, so PickValue and CodeEntered turn them
// away.
bool IsListPanel(Frame::Panel p)
{
    return p >= Frame::Project;
}

// The order of the layout (the project comes last, always).
constexpr Frame::Panel LayoutOrder[] = {
    Frame::Supplier, Frame::Customer,    Frame::Dept,         Frame::SalesOffice,  Frame::PurchaseOrg,
    Frame::Emp,      Frame::SalesOrg,    Frame::Warehouse,    Frame::Part,         Frame::Panel(Frame::Slot1),
    Frame::Panel(Frame::Slot1 + 1), Frame::Panel(Frame::Slot1 + 2), Frame::Panel(Frame::Slot1 + 3),
    Frame::Panel(Frame::Slot1 + 4), Frame::Panel(Frame::Slot1 + 5), Frame::Panel(Frame::Slot1 + 6),
    Frame::Panel(Frame::Slot1 + 7)};

// The item caption of the account set ("存货" when empty).
QString ItemCaption()
{
    // Without open session data, or with no such field in it, the default caption is used as well.
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const platform::Field* word =
        init && init->Active() && !init->IsEmpty() ? init->FindField(QStringLiteral("CaptionPartName")) : nullptr;
    const QString text = word ? word->AsString().trimmed() : QString();
    return text.isEmpty() ? QStringLiteral("存货") : text;
}

QString NotFoundMessage(Frame::Panel p)
{
    // The item's row in Defs has no message of its own, because its wording depends on the account
    // set's caption.
    if (p == Frame::Part)
        return QStringLiteral("未找到指定") + ItemCaption() + QStringLiteral("编码记录！");
    return QString::fromUtf8(Def(p).notFound);
}

// A field the dataset lacks, a null and an empty text all count as no value.
bool HasValue(const ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() && !f->AsString().isEmpty();
}

// Moves list to the row whose field reads as the value's text (the
// project's key is a number in its list and a text in the record).
bool LocateText(ClientDataSet& list, const QString& field, const Variant& value)
{
    // Both sides are compared as text, so a key stored as the number 15 in the list is found for
    // the text "15" in the record. The search runs over the rows without moving the list, whose
    // current row changes only on a hit.
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    const int f = list.FieldByName(field).Index();
    for (int row = 0; row < list.RecordCount(); ++row) {
        const Variant v = list.ValueAt(row, f);
        if (!v.IsEmpty() && v.ToString() == text) {
            // Rows are counted from 0 in ValueAt but from 1 in SetRecNo.
            list.SetRecNo(row + 1);
            return true;
        }
    }
    return false;
}

// A code editor whose typed value goes to a handler instead of the field.
template <class E>
class EnteredEditor : public E {
public:
    using E::E;
    // BuildPanel points this at CodeEntered for the panels with a typed code; while it is unset,
    // the editor writes to its field as usual.
    std::function<void(const Variant&)> OnEntered;

protected:
    // With a handler set, the typed text itself is not stored. The handler writes the record from
    // the row it finds, so a code that finds nothing leaves the old id, code and name together.
    void WriteField(platform::Field& field, const Variant& value) override
    {
        if (OnEntered)
            OnEntered(value);
        else
            E::WriteField(field, value);
    }
};

} // namespace

// ------------------------------------------------------------------ rules

bool Frame::HasTag(const QString& format, const QString& tag)
{
    // A tag counts only at the start of the text or after "[", ";" or a space. In "[S:1;XP:2]" the
    // tag "S:" is found, but "P:" is not, since an X stands before it; the search then goes on to
    // the next occurrence.
    for (qsizetype at = format.indexOf(tag); at >= 0; at = format.indexOf(tag, at + 1)) {
        if (at == 0)
            return true;
        const QChar before = format.at(at - 1);
        if (before == u'[' || before == u';' || before.isSpace())
            return true;
    }
    return false;
}

// Reads the class number that a slot's tag carries in the format, or -1 when the tag is absent or
// no whole number follows it. ApplyCheckItemFormat looks the number up in cdsACheck before using
// it.
int Frame::SlotClassOf(const QString& format, int slot)
{
    const QString tag = QStringLiteral("DR") + QString::number(slot) + u':';
    qsizetype at = -1;
    // The same test of the character before the tag as in HasTag, but the position is needed here.
    for (qsizetype i = format.indexOf(tag); i >= 0; i = format.indexOf(tag, i + 1))
        if (i == 0 || format.at(i - 1) == u'[' || format.at(i - 1) == u';' || format.at(i - 1).isSpace()) {
            at = i;
            break;
        }
    if (at < 0)
        return -1;
    // The tag takes four characters with a one-digit slot, and two more are skipped before the
    // number. In "DR1:xx12;" the tag is at 0, the number starts at 6 and the semicolon at 8 ends
    // it, which gives 12.
    const qsizetype start = at + 6;
    if (start >= format.size())
        return -1;
    // The number ends at the next semicolon, else at the next closing bracket, else with the text.
    qsizetype end = format.indexOf(u';', start);
    if (end < 0)
        end = format.indexOf(u']', start);
    if (end < 0)
        end = format.size();
    bool ok = false;
    const int id = format.mid(start, end - start).trimmed().toInt(&ok);
    return ok ? id : -1;
}

// The panels come out in the order of LayoutOrder, whatever the order of the tags in the format,
// and each at most once. LayOut depends on that order: the supplier has to come first and the
// project last.
QList<Frame::Panel> Frame::PanelsOf(const QString& format)
{
    QList<Panel> panels;
    for (Panel p : LayoutOrder)
        if (HasTag(format, QLatin1String(Def(p).tag)))
            panels << p;
    panels << Project;
    return panels;
}

// Places the panels in rows of four narrow columns, where a wide panel covers two. y is the top of
// the current row and s the next free column, 1 to 4. The right half of the first row is kept for
// the project, so the others use only columns 1 and 2 there. For supplier, customer and
// department, the supplier goes to the first row, the customer to the left of the second, the
// department to its column 3 and the project beside the supplier: two rows.
QList<Frame::Place> Frame::LayOut(const QList<Panel>& panels, int frameWidth, int& height)
{
    const int h = PanelHeight;
    const int n = NarrowWidth;
    const int w = WideWidth;
    int y = 0;
    int s = 1;
    QList<Place> places;
    // Columns 1 and 2 are measured from the left edge, 3 and 4 from the right. The right-hand ones
    // are marked as anchored, so that resizeEvent can move them when the frame's width changes.
    const auto narrowAt = [&](Panel p) {
        switch (s) {
        case 1: return Place{p, 0, y, n, false};
        case 2: return Place{p, n + 1, y, n, false};
        case 3: return Place{p, frameWidth - 2 * n - 2, y, n, true};
        default: return Place{p, frameWidth - n - 1, y, n, true};
        }
    };
    const auto wideAt = [&](Panel p) {
        return s == 1 ? Place{p, 0, y, w, false} : Place{p, frameWidth - w - 2, y, w, true};
    };
    for (Panel p : panels) {
        if (p == Project) {
            // Nothing was placed before it, so the project stands alone on the left and makes up
            // the first row.
            if (y == 0 && s == 1) {
                places << Place{p, 0, 0, w, false};
                y = h;
            } else {
                places << Place{p, frameWidth - w - 2, 0, w, true};
            }
            // A row that has been started but not filled still counts for the height. With a
            // department alone, y is 0 and s is 2 here, so the height becomes one row; after two
            // narrow panels s is 1 and y has already moved on.
            if (s > 1)
                y += h;
            continue;
        }
        if (p == Supplier) {
            // Fixed to the top left corner, which holds only because no panel comes before it in
            // LayoutOrder.
            places << Place{p, 0, 0, w, false};
            y = h;
            continue;
        }
        if (p == Customer) {
            // Without a supplier the customer takes the top left corner and the next row starts
            // empty. Below a supplier it takes the left half of the second row, and the next panel
            // goes on at column 3.
            places << Place{p, 0, y, w, false};
            if (y == 0) {
                y = h;
                s = 1;
            } else {
                s = 3;
            }
            continue;
        }
        if (!Def(p).wide) {
            if (y == 0 && s > 2) {
                s = 1;
                y += h;
            }
            places << narrowAt(p);
            // The first row is full after two narrow panels, a later one after four. In between, s
            // moves on by one column.
            if (y == 0 && s == 1) {
                s = 2;
            } else if ((y == 0 && s == 2) || s == 4) {
                s = 1;
                y += h;
            } else {
                ++s;
            }
        } else {
            // A wide panel needs a whole half. In the first row, with column 1 taken, it goes to a
            // new row, as it does when only column 4 is free.
            if ((y == 0 && s != 1) || s == 4) {
                s = 1;
                y += h;
            } else if (s == 2) {
                // Column 2 stays empty, and the panel takes the right half of the same row.
                s = 3;
            }
            places << wideAt(p);
            // Below the first row, a wide panel on the left leaves the right half for the next
            // one. In the first row that half is the project's, so a new row begins at once.
            if (y > 0 && s == 1) {
                s = 3;
            } else {
                s = 1;
                y += h;
            }
        }
    }
    height = y;
    return places;
}

// Makes the command for a typed code as a prefix search that returns one row: "10" for a
// department asks for DeptCode Like the text "10%", so a row with the code 1001 can answer it.
QString Frame::TypedCodeCommand(Panel panel, const QString& text, int classId)
{
    const PanelDef& d = Def(panel);
    const QString like = QStringLiteral(" Like ") + Quoted(text + u'%');
    // The slots all read the same provider and differ only by class, so the class must be part of
    // the condition. A slot whose class was not resolved asks for class -1.
    if (IsSlot(panel))
        return QStringLiteral("TOP 1 WHERE ACheckID = ") + QString::number(classId) + QStringLiteral(" AND DacvCode") +
               like + QStringLiteral(" ORDER BY ACheckID,SortCode,DacvCode");
    QString command = QStringLiteral("TOP 1 WHERE ") + QLatin1String(d.providerCode) + like;
    // Among several items with the same prefix, the one with the latest LastDate is taken, then
    // the lowest code.
    if (panel == Part)
        command += QStringLiteral(" ORDER BY LastDate DESC, PartCode");
    return command;
}

// ------------------------------------------------------------------ creation

TFinGLCheckItemIfDBFrame::TFinGLCheckItemIfDBFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FinGLCheckItemIfDBFrame"));
    // -1 means that the slot has no class; 0 could be a class number in a format.
    m_slotClass.fill(-1);
    m_writeStyle = std::make_unique<platform::ui::EditStyle>();
    m_readStyle = std::make_unique<platform::ui::EditStyle>();
    // The datasets are created without an owner and deleted in the destructor. They exist before
    // BuildPanels because the editors are bound to them there.
    cdsItemWhere = new ClientDataSet(QStringLiteral("cdsItemWhere"));
    cdsProject = new ClientDataSet(QStringLiteral("cdsProject"));
    cdsOGCode = new ClientDataSet(QStringLiteral("cdsOGCode"));
    cdsSOCode = new ClientDataSet(QStringLiteral("cdsSOCode"));
    cdsPOCode = new ClientDataSet(QStringLiteral("cdsPOCode"));
    cdsACheck = new ClientDataSet(QStringLiteral("cdsACheck"));
    cdsACheck->SetProviderName(QStringLiteral("QX_FINBaseACheckClass"));
    cdsACheck->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY ACheckID"));
    // One list for each slot, since slots of different classes can be stepped through side by
    // side. StepList puts the slot's class into the command before opening it.
    for (int i = 0; i < SlotCount; ++i) {
        cdsItem[std::size_t(i)] = new ClientDataSet(QStringLiteral("cdsItem") + QString::number(i + 1));
        cdsItem[std::size_t(i)]->SetProviderName(QStringLiteral("QX_FINBaseACheckItem"));
        cdsItem[std::size_t(i)]->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY ACheckID,SortCode,DacvCode"));
    }
    cdsPublic = new ClientDataSet(QStringLiteral("cdsPublic"));
    // The fields first, as the editors made by BuildPanels are bound to them by name.
    BuildRecord();
    BuildPanels();
    resize(2 * WideWidth + 4, PanelHeight);
}

TFinGLCheckItemIfDBFrame::~TFinGLCheckItemIfDBFrame()
{
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    // The pickers have no parent widget, so the frame has to delete them. One that is already gone
    // reads as null here, and deleting null does nothing.
    for (QPointer<TSelListForm>& picker : m_pickers)
        delete picker.data();
    // The editors let go of the datasets before these go.
    for (PanelWidgets& w : m_panels) {
        // The editors are child widgets and are destroyed by QWidget's destructor, after this body
        // has ended. Still bound, they would then hold pointers to deleted datasets.
        if (auto* lookup = qobject_cast<platform::ui::LookupComboBox*>(w.code))
            lookup->SetListDataSet(nullptr);
        if (w.code)
            w.code->SetDataBinding(nullptr, QString());
        if (w.name)
            w.name->SetDataBinding(nullptr, QString());
    }
    for (ClientDataSet* ds : {cdsItemWhere, cdsProject, cdsOGCode, cdsSOCode, cdsPOCode, cdsACheck, cdsPublic})
        delete ds;
    for (ClientDataSet* ds : cdsItem)
        delete ds;
}

// The record's field names are the ones Defs and GetItemWhere use, so a renamed field has to
// change in each of these places. FTCode is a text although it stands in the id column of Defs.
void TFinGLCheckItemIfDBFrame::BuildRecord()
{
    ClientDataSet& r = *cdsItemWhere;
    const auto integer = [&](const char* name) { r.AddField(QLatin1String(name), FieldType::Integer); };
    const auto text = [&](const char* name, int size) { r.AddField(QLatin1String(name), FieldType::WideString, size); };
    integer("SupplierID");
    text("SuppCode", 64);
    text("SuppName", 256);
    integer("CustomerID");
    text("CustCode", 64);
    text("CustName", 256);
    integer("DeptID");
    text("DeptCode", 64);
    text("DeptName", 256);
    integer("EmpID");
    text("EmpCode", 64);
    text("EmpName", 256);
    text("FTCode", 8);
    text("WHCode", 32);
    text("WHName", 64);
    integer("PartID");
    text("PartCode", 64);
    text("PartDesc", 256);
    text("Project", 32);
    text("ProjectDesc", 256);
    text("OGCode", 64);
    text("SOCode", 64);
    text("POCode", 64);
    for (int k = 1; k <= SlotCount; ++k) {
        const QString n = QString::number(k);
        r.AddField(QStringLiteral("DefRef") + n, FieldType::Integer);
        r.AddField(QStringLiteral("DefRef") + n + QStringLiteral("Code"), FieldType::WideString, 64);
        r.AddField(QStringLiteral("DefRef") + n + QStringLiteral("Name"), FieldType::WideString, 256);
    }
}

void TFinGLCheckItemIfDBFrame::BuildPanels()
{
    for (int p = 0; p < PanelCount; ++p)
        BuildPanel(Panel(p));
}

void TFinGLCheckItemIfDBFrame::BuildPanel(Panel panel)
{
    const PanelDef& d = Def(panel);
    PanelWidgets& w = m_panels[std::size_t(panel)];
    w.box = new QWidget(this);
    w.box->setObjectName(QLatin1String(d.objectName));
    w.box->setGeometry(0, 0, d.wide ? WideWidth : NarrowWidth, PanelHeight);
    // Hidden until ApplyCheckItemFormat finds the panel's tag; the project, which needs no tag, is
    // shown by the same call.
    w.box->hide();
    w.label = new QLabel(QString::fromUtf8(d.caption), w.box);
    w.label->setObjectName(QStringLiteral("lb") + QLatin1String(d.objectName + 2));
    const QString suffix = QLatin1String(d.objectName + 2);
    if (IsListPanel(panel)) {
        auto* lookup = new platform::ui::LookupComboBox(w.box);
        lookup->setObjectName(QStringLiteral("ed") + suffix);
        // The four panels that IsListPanel accepts, in the same pairing as in StepList. The lists
        // get their rows later, in InitFrame.
        ClientDataSet* list = panel == Project       ? cdsProject
                              : panel == SalesOrg    ? cdsOGCode
                              : panel == SalesOffice ? cdsSOCode
                                                     : cdsPOCode;
        lookup->SetListDataSet(list);
        lookup->SetKeyFieldNames(QLatin1String(d.codeField));
        lookup->SetShowListHeader(false);
        lookup->SetDropDownRows(12);
        lookup->SetDataBinding(cdsItemWhere, QLatin1String(d.codeField));
        w.code = lookup;
        if (panel == Project) {
            w.name = new platform::ui::TextEdit(w.box);
            w.name->setObjectName(QStringLiteral("edProjectDesc"));
            w.name->SetDataBinding(cdsItemWhere, QStringLiteral("ProjectDesc"));
            w.name->SetReadOnly(true);
            // The list writes only the project's key. ProjectChanged then fetches the description
            // for it, or clears both.
            connect(lookup, &platform::ui::CustomEdit::EditValueChanged, this, [this] { ProjectChanged(); });
        }
    } else {
        auto* code = new EnteredEditor<platform::ui::ButtonEdit>(w.box);
        code->setObjectName(QStringLiteral("ed") + QLatin1String(d.codeField));
        code->SetDataBinding(cdsItemWhere, QLatin1String(d.codeField));
        // Empty and null input both arrive as an empty text, which CodeEntered takes as the wish
        // to clear the panel.
        code->OnEntered = [this, panel](const Variant& value) {
            CodeEntered(panel, value.IsEmpty() ? QString() : value.ToString());
        };
        // The picker and the step buttons run inside ReportGuarded, so an error from the server is
        // shown to the user and does not leave the signal handler.
        connect(code, &platform::ui::CustomEdit::ButtonClick, this,
                [this, panel](int) { ReportGuarded([this, panel] { PickValue(panel); }); });
        w.code = code;
        w.name = new platform::ui::TextEdit(w.box);
        w.name->setObjectName(QStringLiteral("ed") + QLatin1String(d.nameField));
        w.name->SetDataBinding(cdsItemWhere, QLatin1String(d.nameField));
        w.name->SetReadOnly(true);
    }
    const QString hintName = panel == Part ? ItemCaption() : QString::fromUtf8(d.hintName);
    w.prior = new TQXSpeedButton(w.box);
    w.prior->setObjectName(QStringLiteral("btnPrior") + suffix);
    w.prior->SetCaption(QStringLiteral("◀"));
    w.prior->setToolTip(QStringLiteral("显示上一") + hintName);
    w.next = new TQXSpeedButton(w.box);
    w.next->setObjectName(QStringLiteral("btnNext") + suffix);
    w.next->SetCaption(QStringLiteral("▶"));
    w.next->setToolTip(QStringLiteral("显示下一") + hintName);
    connect(w.prior, &TQXSpeedButton::OnClick, this,
            [this, panel] { ReportGuarded([this, panel] { StepValue(panel, false); }); });
    connect(w.next, &TQXSpeedButton::OnClick, this,
            [this, panel] { ReportGuarded([this, panel] { StepValue(panel, true); }); });
    // The style follows the read-only state at this moment, so this has to come after the
    // SetReadOnly calls above. The organisation panels have no name editor.
    for (platform::ui::CustomEdit* e : {w.code, static_cast<platform::ui::CustomEdit*>(w.name)})
        if (e)
            e->SetStyleController(e->ReadOnly() ? m_readStyle.get() : m_writeStyle.get());
    ArrangePanel(panel);
}

void TFinGLCheckItemIfDBFrame::ArrangePanel(Panel panel)
{
    // Caption, code (or list), name, the two step buttons; a wide panel's
    // editors start at one column, a narrow one's right after its caption.
    const PanelDef& d = Def(panel);
    PanelWidgets& w = m_panels[std::size_t(panel)];
    const int width = d.wide ? WideWidth : NarrowWidth;
    constexpr int stepWidth = 20;
    constexpr int top = 7;
    constexpr int h = 23;
    // Measured with the label's current font and text, so this has to run again after either
    // changes: InitFrame does so after setting the styles, ApplyCheckItemFormat after a new slot
    // caption.
    const int captionWidth = w.label->fontMetrics().horizontalAdvance(w.label->text()) + 2;
    // In a wide panel the editors start between 64 and 120. A caption 40 wide gives 48 and is
    // raised to 64; one 130 wide gives 138 and is cut to 120.
    const int left = d.wide ? std::max(64, std::min(captionWidth + 8, 120)) : captionWidth + 8;
    w.label->setGeometry(4, top + 4, left - 6, 16);
    const int buttons = width - 2 * stepWidth - 4;
    const int room = buttons - 2 - left;
    if (w.name) {
        // A wide panel gives the code 120 and the name what remains; a narrow one splits the room
        // three to two, so 100 becomes 60 for the code and 40, less the gap of 2, for the name.
        const int codeWidth = d.wide ? 120 : room * 3 / 5;
        w.code->setGeometry(left, top, codeWidth, h);
        w.name->setGeometry(left + codeWidth + 2, top, room - codeWidth - 2, h);
    } else {
        w.code->setGeometry(left, top, room, h);
    }
    w.prior->setGeometry(buttons, top, stepWidth, h);
    w.next->setGeometry(buttons + stepWidth + 1, top, stepWidth, h);
}

void TFinGLCheckItemIfDBFrame::CopyShellList(ClientDataSet& target, const char* listName, const char* codeField,
                                             const char* nameField)
{
    // The frame fills a dataset of its own, so stepping through it later does not move the current
    // row of the session's list.
    target.Close();
    ClientDataSet* source = nullptr;
    if (QXDllExport::ListData) {
        try {
            // An unknown list name is reported by an exception, which here only means that the
            // empty list below is used.
            source = &QXDllExport::ListData->DataSetByName(QLatin1String(listName));
        } catch (const platform::Error&) {
            source = nullptr;
        }
    }
    if (source && source->Active()) {
        target.ClearFields();
        target.SetData(source->Data());
        return;
    }
    // The session has no such list: an empty one of its fields.
    target.ClearFields();
    // The key and name fields have to exist even without rows, because ProjectChanged and the
    // drop-down lists ask for them by name.
    target.AddField(QLatin1String(codeField), FieldType::WideString, 64);
    target.AddField(QLatin1String(nameField), FieldType::WideString, 256);
    target.CreateDataSet();
}

// Prepares the frame for use once the session exists: styles, lists, the blank record and the
// connections. Calling it again closes the record and makes it anew, so earlier conditions are
// lost.
void TFinGLCheckItemIfDBFrame::InitFrame()
{
    // Looks: the edit styles and the labels.
    const QPalette pal = palette();
    glqueryframes::InitStyles(*this, *m_writeStyle, *m_readStyle, pal.color(QPalette::WindowText));
    for (int p = 0; p < PanelCount; ++p)
        ArrangePanel(Panel(p));
    CopyShellList(*cdsProject, "CDS_Project", "Project", "ProjTitle");
    CopyShellList(*cdsOGCode, "CDS_SalOG", "OGCode", "OGName");
    CopyShellList(*cdsSOCode, "CDS_SalSO", "SOCode", "SOName");
    CopyShellList(*cdsPOCode, "CDS_POCode", "POCode", "POName");
    // Only fields that the list really has are shown. The empty substitute for the projects has no
    // ProjCode, so there the title alone remains and the key itself serves as the result field.
    const auto listFields = [](ClientDataSet& list, QStringList names) {
        QStringList present;
        for (const QString& n : names)
            if (list.FindField(n))
                present << n;
        return present.join(u';');
    };
    auto* project = static_cast<platform::ui::LookupComboBox*>(m_panels[Project].code);
    project->SetListFieldNames(listFields(*cdsProject, {QStringLiteral("ProjCode"), QStringLiteral("SpaceMark"),
                                                        QStringLiteral("ProjTitle")}));
    project->SetResultFieldName(cdsProject->FindField(QStringLiteral("ProjCode")) ? QStringLiteral("ProjCode")
                                                                                 : QStringLiteral("Project"));
    static_cast<platform::ui::LookupComboBox*>(m_panels[SalesOrg].code)->SetListFieldNames(QStringLiteral("OGName"));
    static_cast<platform::ui::LookupComboBox*>(m_panels[SalesOffice].code)->SetListFieldNames(QStringLiteral("SOName"));
    static_cast<platform::ui::LookupComboBox*>(m_panels[PurchaseOrg].code)->SetListFieldNames(QStringLiteral("POName"));

    // One blank row, posted with each field null. The editors and handlers work on this row, and a
    // null field adds no condition, so a fresh frame gives an empty text.
    cdsItemWhere->Close();
    cdsItemWhere->CreateDataSet();
    cdsItemWhere->Append();
    cdsItemWhere->Post();
    cdsPublic->SetRemoteServer(QXDllExport::ShellConnection);
    // ApplyCheckItemFormat opens the class list only when a connection is set, so without this
    // step a slot would keep its numbered caption and class -1.
    cdsACheck->SetRemoteServer(QXDllExport::ShellConnection);
    FollowParent();
    m_initialised = true;
}

void TFinGLCheckItemIfDBFrame::FollowParent()
{
    QWidget* p = parentWidget();
    if (!p)
        return;
    // Removed before it is installed, so that repeated calls leave a single filter on the parent.
    p->removeEventFilter(this);
    p->installEventFilter(this);
    // Keeps the frame at the parent's full width and against its bottom edge. In a parent 90 high,
    // a frame 74 high starts at 16; in one that is too low it starts at 0.
    setGeometry(0, std::max(0, p->height() - height()), p->width(), height());
}

bool TFinGLCheckItemIfDBFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Only the parent's size is followed. The event is then handed on, so the parent still handles
    // its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        FollowParent();
    return QWidget::eventFilter(watched, event);
}

void TFinGLCheckItemIfDBFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Panels anchored right keep their distance to the right edge.
    if (event->oldSize().width() > 0 && event->oldSize().width() != width()) {
        // From 800 to 900 wide, each right-hand panel moves by 100. The stored place moves with
        // the box, so the next resize starts from where the panel now stands. The old width is not
        // positive on the first resize, which is therefore skipped.
        const int shift = width() - event->oldSize().width();
        for (Place& place : m_places)
            if (place.anchoredRight) {
                place.left += shift;
                m_panels[std::size_t(place.panel)].box->move(place.left, place.top);
            }
    }
}

// ------------------------------------------------------------------ format

void TFinGLCheckItemIfDBFrame::ApplyCheckItemFormat(const QString& format, bool showNavigation)
{
    // Classes and slot lists belong to the previous format. Closing the lists makes StepList load
    // them again for the new classes.
    m_slotClass.fill(-1);
    for (ClientDataSet* ds : cdsItem) {
        ds->Close();
        ds->SetRemoteServer(QXDllExport::ShellConnection);
    }
    const bool lock = showNavigation && QXDllExport::ShellIntf;
    if (lock)
        QXDllExport::LockShellUpdate();
    // The destructor ends the lock on each way out, also when opening the class list below throws;
    // otherwise the shell would stay frozen.
    struct Unlock {
        bool on;
        ~Unlock()
        {
            if (on)
                QXDllExport::UnlockShellUpdate();
        }
    } unlock{lock};
    for (PanelWidgets& w : m_panels) {
        w.box->hide();
        w.prior->setVisible(showNavigation);
        w.next->setVisible(showNavigation);
    }
    // GetItemWhere asks these flags. Values of panels that are no longer shown stay in the record
    // but take no part in the condition.
    m_shown.fill(false);
    m_format = format;

    int height = 0;
    // Laid out for the present width. If FollowParent changes that width further down, resizeEvent
    // corrects the right-hand panels.
    m_places = LayOut(PanelsOf(format), width(), height);
    for (const Place& place : m_places) {
        m_shown[std::size_t(place.panel)] = true;
        PanelWidgets& w = m_panels[std::size_t(place.panel)];
        w.box->setGeometry(place.left, place.top, place.width, PanelHeight);
        w.box->show();
        if (IsSlot(place.panel)) {
            const int slot = place.panel - Slot1 + 1;
            const int id = SlotClassOf(format, slot);
            QString caption = QStringLiteral("核算项 ") + QString::number(slot);
            // Opened at the first slot that needs it and kept open, so later formats use the same
            // class list.
            if (!cdsACheck->Active() && cdsACheck->RemoteServer())
                cdsACheck->Open();
            if (id >= 0 && cdsACheck->Active() &&
                cdsACheck->Locate(QStringLiteral("ACheckID"), Variant(id))) {
                // The class is kept only when cdsACheck knows it, and the slot is then captioned
                // with its name. Otherwise the class stays -1 and the caption is the slot's
                // number.
                m_slotClass[std::size_t(slot - 1)] = id;
                caption = cdsACheck->FieldByName(QStringLiteral("ACheckName")).AsString();
            }
            w.label->setText(caption);
            ArrangePanel(place.panel);
        }
    }
    setFixedHeight(height);
    if (QWidget* p = parentWidget()) {
        // The parent's height has to change before FollowParent, which works out the frame's top
        // from it.
        p->setFixedHeight(height + ParentExtra);
        FollowParent();
    }
    show();
    if (showNavigation) {
        // The owner's window lays itself out again for the new height.
        if (QWidget* child = window()) {
            child->updateGeometry();
            // Sent and not posted, so the window has taken the new height before this call returns
            // and the shell's lock is released.
            QEvent request(QEvent::LayoutRequest);
            QApplication::sendEvent(child, &request);
        }
    }
}

// ------------------------------------------------------------------ values

void TFinGLCheckItemIfDBFrame::ClearPanel(Panel panel)
{
    // Null names in Defs mark fields that the panel does not have. The callers put the record into
    // edit state first.
    const PanelDef& d = Def(panel);
    for (const char* f : {d.idField, d.codeField, d.nameField})
        if (f)
            cdsItemWhere->FieldByName(QLatin1String(f)).Clear();
}

void TFinGLCheckItemIfDBFrame::TakeRow(Panel panel, const ClientDataSet& from)
{
    const PanelDef& d = Def(panel);
    const std::pair<const char*, const char*> pairs[] = {
        {d.idField, d.listId}, {d.codeField, d.listCode}, {d.nameField, d.listName}};
    for (const auto& [to, source] : pairs) {
        if (!to)
            continue;
        // A field that the source row lacks sets the record's field to null, so no id or name of
        // the former choice stays beside the new code.
        const platform::Field* f = source ? from.FindField(QLatin1String(source)) : nullptr;
        cdsItemWhere->FieldByName(QLatin1String(to)).SetValue(f ? f->Value() : Variant::Null());
    }
}

namespace {

// Edits the record for the length of a change; posts at the end when it
// was not in edit state before.
struct RecordEdit {
    ClientDataSet& ds;
    bool wasEditing;
    // A change made while another is in progress finds the record already in edit state. Done then
    // leaves the posting to the outer change, so the record is not posted half filled.
    explicit RecordEdit(ClientDataSet& record) : ds(record), wasEditing(record.State() != platform::dsBrowse)
    {
        if (!wasEditing)
            ds.Edit();
    }
    void Done()
    {
        if (!wasEditing)
            ds.Post();
    }
};

} // namespace

TSelListForm* TFinGLCheckItemIfDBFrame::Picker(Panel panel)
{
    // The eight slots share one picker, kept under the first slot's index; the other panels have
    // one each. It is created at first use, and again when the former one is gone.
    const std::size_t at = IsSlot(panel) ? std::size_t(Slot1) : std::size_t(panel);
    if (!m_pickers[at]) {
        TSelListForm* picker = nullptr;
        switch (panel) {
        case Supplier: picker = TQXCustomForm::Create<TSelSupplierForm>(nullptr); break;
        case Customer: picker = TQXCustomForm::Create<TSelCustomerForm>(nullptr); break;
        case Dept: picker = TQXCustomForm::Create<TSelDeptForm>(nullptr); break;
        case Emp: picker = TQXCustomForm::Create<TSelEmployeeForm>(nullptr); break;
        case Warehouse: picker = TQXCustomForm::Create<TSelWHForm>(nullptr); break;
        case Part: picker = TQXCustomForm::Create<TSelPartForm>(nullptr); break;
        default: picker = TQXCustomForm::Create<TSelAccountingCheckItemForm>(nullptr); break;
        }
        m_pickers[at] = picker;
    }
    TSelListForm* picker = m_pickers[at];
    // Set at each call, since the shared picker may last have served a slot of another class.
    if (IsSlot(panel))
        static_cast<TSelAccountingCheckItemForm*>(picker)->SetCheckClass(SlotClass(panel - Slot1 + 1));
    return picker;
}

void TFinGLCheckItemIfDBFrame::PickValue(Panel panel)
{
    if (IsListPanel(panel) || !cdsItemWhere->Active())
        return;
    if (m_panels[std::size_t(panel)].code->ReadOnly())
        return;
    TSelListForm* picker = Picker(panel);
    // Cancelling, or confirming an empty list, leaves the record as it was.
    if (picker->exec() != mrOk || !picker->cdsData->Active() || picker->cdsData->IsEmpty())
        return;
    RecordEdit edit(*cdsItemWhere);
    TakeRow(panel, *picker->cdsData);
    edit.Done();
}

// Resolves a typed code on the server and writes the whole row found. The editor then shows the
// full code, so typing "10" may turn into 1001.
void TFinGLCheckItemIfDBFrame::CodeEntered(Panel panel, const QString& typed)
{
    if (IsListPanel(panel) || !cdsItemWhere->Active())
        return;
    if (m_panels[std::size_t(panel)].code->ReadOnly())
        return;
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        // Id, code and name are cleared together; with only the code gone, the id would still
        // restrict the query.
        RecordEdit edit(*cdsItemWhere);
        ClearPanel(panel);
        edit.Done();
        return;
    }
    const PanelDef& d = Def(panel);
    // One dataset serves the look-ups of all these panels, so it is closed before the provider and
    // the command change.
    cdsPublic->Close();
    cdsPublic->SetRemoteServer(QXDllExport::ShellConnection);
    cdsPublic->SetProviderName(QLatin1String(d.provider));
    cdsPublic->SetCommandText(TypedCodeCommand(panel, text, IsSlot(panel) ? SlotClass(panel - Slot1 + 1) : -1));
    cdsPublic->Open();
    // Thrown before the record is put into edit state, so the former value stays whole.
    if (cdsPublic->IsEmpty()) {
        cdsPublic->Close();
        throw platform::Error(NotFoundMessage(panel));
    }
    RecordEdit edit(*cdsItemWhere);
    TakeRow(panel, *cdsPublic);
    edit.Done();
    cdsPublic->Close();
}

// Brings the description in line with the chosen project. A key missing from the list is cleared
// together with its description, so the record never keeps a project that the list cannot show.
// With an empty or closed list nothing is changed.
void TFinGLCheckItemIfDBFrame::ProjectChanged()
{
    if (!cdsProject->Active() || cdsProject->IsEmpty() || !cdsItemWhere->Active())
        return;
    RecordEdit edit(*cdsItemWhere);
    const Variant project = cdsItemWhere->FieldByName(QStringLiteral("Project")).Value();
    if (project.IsEmpty() || project.ToString().isEmpty()) {
        cdsItemWhere->FieldByName(QStringLiteral("Project")).Clear();
        cdsItemWhere->FieldByName(QStringLiteral("ProjectDesc")).Clear();
    } else if (LocateText(*cdsProject, QStringLiteral("Project"), project)) {
        cdsItemWhere->FieldByName(QStringLiteral("ProjectDesc")).SetValue(cdsProject->FieldByName(QStringLiteral("ProjTitle")).Value());
    } else {
        cdsItemWhere->FieldByName(QStringLiteral("Project")).Clear();
        cdsItemWhere->FieldByName(QStringLiteral("ProjectDesc")).Clear();
    }
    edit.Done();
}

// Gives the rows that the step buttons walk through. The caller moves the current row of this
// list, so for an ordinary panel it is the picker's own list that moves.
ClientDataSet* TFinGLCheckItemIfDBFrame::StepList(Panel panel)
{
    switch (panel) {
    case Project: return cdsProject;
    case SalesOrg: return cdsOGCode;
    case SalesOffice: return cdsSOCode;
    case PurchaseOrg: return cdsPOCode;
    default: break;
    }
    if (IsSlot(panel)) {
        const int slot = panel - Slot1 + 1;
        ClientDataSet* list = cdsItem[std::size_t(slot - 1)];
        // Loaded at the first step and kept until ApplyCheckItemFormat closes it.
        if (!list->Active()) {
            list->SetRemoteServer(QXDllExport::ShellConnection);
            list->SetCommandText(QStringLiteral("WHERE ACheckID = ") + QString::number(SlotClass(slot)) +
                                 QStringLiteral(" ORDER BY SortCode, DacvCode"));
            list->Open();
        }
        return list;
    }
    TSelListForm* picker = Picker(panel);
    // The picker may never have been shown; its rows are then loaded without opening the dialog.
    if (!picker->cdsData->Active())
        picker->LoadData(false);
    return picker->cdsData;
}

// Takes the row before or after the current value. With the rows 101, 102, 103 and 102 set,
// forward gives 103 and back gives 101; at 103, forward changes nothing. With no value set,
// forward gives 101 and back changes nothing.
void TFinGLCheckItemIfDBFrame::StepValue(Panel panel, bool forward)
{
    if (!cdsItemWhere->Active())
        return;
    ClientDataSet* list = StepList(panel);
    if (!list || !list->Active() || list->IsEmpty())
        return;
    const PanelDef& d = Def(panel);
    // The current value: by id (the warehouse and the lists: by code).
    const bool byCode = panel == Warehouse || IsListPanel(panel);
    // The warehouse cannot go by its id field, which holds the plant code and not the warehouse's
    // own; the list panels have no id field at all.
    const char* recordKey = byCode ? d.codeField : d.idField;
    const char* listKey = byCode ? d.listCode : d.listId;
    const bool set = HasValue(*cdsItemWhere, recordKey);
    const Variant current = cdsItemWhere->FieldByName(QLatin1String(recordKey)).Value();
    // Codes are compared as text, because a project's key may be a number in the list. The list is
    // searched again for each step, as its current row may have moved since the last one.
    const bool found = set && (byCode ? LocateText(*list, QLatin1String(listKey), current)
                                      : list->Locate(QLatin1String(listKey), current));
    if (!found) {
        // No value (or one the list lacks): the first row; only the
        // forward button takes it.
        list->First();
        if (!forward)
            return;
    } else {
        list->MoveBy(forward ? 1 : -1);
        // Past either end the step is dropped; the list does not wrap round.
        if (forward ? list->Eof() : list->Bof())
            return;
    }
    RecordEdit edit(*cdsItemWhere);
    if (panel == Project) {
        cdsItemWhere->FieldByName(QStringLiteral("Project")).SetValue(list->FieldByName(QStringLiteral("Project")).Value());
        cdsItemWhere->FieldByName(QStringLiteral("ProjectDesc")).SetValue(list->FieldByName(QStringLiteral("ProjTitle")).Value());
    } else {
        TakeRow(panel, *list);
    }
    edit.Done();
    // Called after the record is posted, so the owner already reads the new value. Typed and
    // picked values do not call it.
    if (OnChange)
        OnChange(1);
}

// ------------------------------------------------------------------ fragment

glqueryframes::FrameConditions TFinGLCheckItemIfDBFrame::Conditions()
{
    // Only the item condition is filled in here; the other members keep their defaults.
    glqueryframes::FrameConditions c;
    c.itemWhere = GetItemWhere();
    return c;
}

QString TFinGLCheckItemIfDBFrame::GetItemWhere()
{
    if (!cdsItemWhere->Active())
        return QString();
    // Settles an edit that is still open, so that the condition is read from the finished record.
    cdsItemWhere->CheckBrowseMode();
    const ClientDataSet& r = *cdsItemWhere;
    QString where;
    // Adds a numeric condition for a shown panel. With positive set, zero and negative ids count
    // as no value; otherwise only null does, so a CustomerID of 0 gives "CustomerID = 0" while a
    // SupplierID of 0 gives nothing.
    const auto id = [&](Panel p, const char* field, const char* column, bool positive) {
        if (!m_shown[std::size_t(p)])
            return;
        const platform::Field& f = r.FieldByName(QLatin1String(field));
        if (f.IsNull() || (positive && f.AsInteger() <= 0))
            return;
        where += QStringLiteral(" AND ") + QLatin1String(column) + QStringLiteral(" = ") + QString::number(f.AsInteger());
    };
    const auto code = [&](Panel p, const char* field) {
        // Text values go through Quoted, as they become part of the command text.
        if (!m_shown[std::size_t(p)] || !HasValue(r, field))
            return;
        where += QStringLiteral(" AND ") + QLatin1String(field) + QStringLiteral(" = ") +
                 Quoted(r.FieldByName(QLatin1String(field)).AsString());
    };
    id(Supplier, "SupplierID", "SupplierID", true);
    id(Customer, "CustomerID", "CustomerID", false);
    id(Dept, "DeptID", "DeptID", false);
    id(Emp, "EmpID", "EmpID", false);
    id(Part, "PartID", "PartID", false);
    // The warehouse is compared by its code and plant together, so both parts come from the same
    // chosen row.
    if (m_shown[Warehouse] && HasValue(r, "WHCode"))
        where += QStringLiteral(" AND WHCode = ") + Quoted(r.FieldByName(QStringLiteral("WHCode")).AsString()) +
                 QStringLiteral(" AND FTCode = ") + Quoted(r.FieldByName(QStringLiteral("FTCode")).AsString());
    code(Project, "Project");
    code(SalesOrg, "OGCode");
    code(SalesOffice, "SOCode");
    code(PurchaseOrg, "POCode");
    for (int k = 1; k <= SlotCount; ++k) {
        // The column has the name of the record field, DefRef1 to DefRef8. The byte array must
        // outlive the call, since id takes plain pointers into it.
        const QByteArray field = "DefRef" + QByteArray::number(k);
        id(Panel(Slot1 + k - 1), field.constData(), field.constData(), true);
    }
    // Each part starts with " AND ", five characters, and the first of these is cut off. Supplier
    // 12 and department 3 give "SupplierID = 12 AND DeptID = 3".
    return where.isEmpty() ? QString() : where.mid(5);
}

void TFinGLCheckItemIfDBFrame::FreeSelectors()
{
    // The pickers go, but Picker makes a new one when it is asked again.
    for (QPointer<TSelListForm>& picker : m_pickers) {
        delete picker.data();
        picker = nullptr;
    }
    // With the record closed, picking, typing and stepping return at once and GetItemWhere gives
    // an empty text.
    cdsItemWhere->Close();
}

void TFinGLCheckItemIfDBFrame::ReportGuarded(const std::function<void()>& action)
{
    // Anything thrown is caught here, because Qt does not support exceptions that leave a slot.
    try {
        action();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
}
