// The detail panel of a line, shared by the voucher and the voucher
// template entry forms: building the panels and arranging them per line.

#include "modules/voucherdesk/lines/LineDetailPanel.h"

#include "modules/voucherdesk/lines/LineValues.h"
#include "modules/voucherdesk/lines/VoucherFormWidgets.h"

#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <algorithm>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::CurrencyEdit;
using platform::ui::DateEdit;
using platform::ui::LookupComboBox;
using platform::ui::TextEdit;
using namespace VoucherAuxEntry;

namespace LineDetailPanel {
namespace {

// Height given to the local buttons so that they line up with the editors beside them.
constexpr int kEditorHeight = VoucherFormWidgets::EditorHeight;
using VoucherFormWidgets::MakeEditor;
using VoucherFormWidgets::MakeLabel;
using VoucherFormWidgets::MakePanel;
// Vertical pitch of one label-and-editor row. Second and third rows sit at multiples of it and
// panel heights are derived from it, so changing it moves the whole layout together.
constexpr int kPanelRow = 22;

// Forwards to the shared builder of the same name. E must be written at the call, since no
// argument lets the compiler deduce the editor class, and the callback is moved on rather than
// copied again.
template <class E>
E* MakeEntryEditor(QWidget* parent, const char* name, ClientDataSet* ds, const char* field, int x, int y, int w,
                   std::function<void(const Variant&)> entered)
{
    return VoucherFormWidgets::MakeEntryEditor<E>(parent, name, ds, field, x, y, w, std::move(entered));
}

// The shared builder takes only a width, so position and height are set here afterwards.
TQXSpeedButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint, int x,
                           int y, int w)
{
    TQXSpeedButton* b = VoucherFormWidgets::MakeButton(parent, name, caption, hint, w);
    b->setGeometry(x, y, w, kEditorHeight);
    return b;
}

// A handler call that tolerates an empty handler.
template <class F, class... A>
void Call(const F& f, A&&... args)
{
    // Calling an empty std::function throws std::bad_function_call. With this test a form can
    // leave out the handlers it has no use for, and the button or editor then simply does nothing.
    if (f)
        f(std::forward<A>(args)...);
}

using LineValues::Flag;
using LineValues::Int;
using LineValues::NonZero;
using LineValues::Text;

} // namespace

// Maps a member to its code editor, so that callers can address the separately named editors by
// enum value. The result is null for MemberCount and for a value outside the enum.
TextEdit* LinePanelWidgets::MemberCodeEditor(Member member) const
{
    switch (member) {
    case Supplier: return edSuppCode;
    case Customer: return edCustCode;
    case Dept: return edDeptCode;
    case Emp: return edEmpCode;
    case Warehouse: return edWHCode;
    case Part: return edPartCode;
    // The count is not a member. It is listed so that the switch names every enumerator and still
    // ends at the null return.
    case MemberCount: break;
    }
    return nullptr;
}

// Reads the check class id of a slot out of the account's format text. In "DR3:Y=12;" slot 3 is
// found at 0, the id starts at 6 and ends before the semicolon at 8, which gives 12. The result is
// -1 when the slot has no entry or no usable number. The fixed offset of 6 holds only for
// one-digit slots.
int SlotClassID(const QString& format, int slot)
{
    const int at = format.indexOf(QStringLiteral("DR%1:").arg(slot));
    if (at < 0)
        return -1;
    const int from = at + 6;   // "DRn:" and the flag letter and "="
    // An entry cut off after its flag, such as "DR3:Y" at the end of the text, leaves nothing to
    // read.
    if (from >= format.size())
        return -1;
    int end = format.indexOf(QLatin1Char(';'), from);
    // The last entry may lack its semicolon: ArrangeLinePanel passes the text with the final
    // character removed.
    if (end < 0)
        end = format.size();
    const QString idText = format.mid(from, end - from).trimmed();
    bool ok = false;
    // The conversion also catches an entry without an id. For slot 3 in "DR3:Y;DR4:N=7" the offset
    // lands on the next entry, and "DR4:N=7" is not a number, so the slot gets -1.
    const int id = idText.toInt(&ok);
    return ok ? id : -1;
}

// Creates the widgets once and stores them in w; ArrangeLinePanel then shows, hides and stacks
// them for each line, so it must run after this. Most panels are created at the same spot, 0,0,
// and get their place only there. The handlers are copied into the connections, so h need not
// outlive the call, but later changes to it have no effect. The box is the context object of the
// connections, which therefore end with it.
void BuildLinePanel(LinePanelWidgets& w, QWidget* parent, ClientDataSet* l, const LinePanelKind& kind,
                    const LinePanelHandlers& h)
{
    // Tags are set only for kinds that ask for them; otherwise the editors keep the tag they were
    // created with.
    const auto tag = [&kind](QObject* editor, int value) {
        if (kind.editModeTags)
            QXFrame::SetTag(editor, value);
    };
    w.plItemEnter = MakePanel(parent, "plItemEnter");
    w.plItemEnter->setFixedWidth(LinePanelWidth);
    w.cxgTitle = new QLabel(kind.title, w.plItemEnter);
    w.cxgTitle->setObjectName(QStringLiteral("cxgTitle"));
    w.cxgTitle->setAutoFillBackground(true);
    w.cxgTitle->setFrameShape(QFrame::Panel);
    w.sbItemEnter = new QScrollArea(w.plItemEnter);
    w.sbItemEnter->setObjectName(QStringLiteral("sbItemEnter"));
    w.sbItemEnter->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.sbItemEnter->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget hands the box to the scroll area, which then owns
    // it.
    w.plItemBox = MakePanel(nullptr, "plItemBox");
    w.sbItemEnter->setWidget(w.plItemBox);
    // The box keeps the size it is given instead of following the scroll area. ArrangeLinePanel
    // must therefore resize it whenever the set of visible panels changes, or the scroll range
    // would be wrong.
    w.sbItemEnter->setWidgetResizable(false);
    // The horizontal bar is off, so the content has to fit the width. The same 18 pixels are
    // subtracted when ArrangeLinePanel resizes the box; both places must change together.
    const int pw = LinePanelWidth - 18;
    const int lw = 62;
    // Editors start at lw + 4 and so end 2 pixels before the panel edge. Where a 22 pixel button
    // follows, ew - 24 ends the editor at pw - 26, which leaves a 4 pixel gap before the button at
    // pw - 22.
    const int ew = pw - lw - 6;
    QWidget* box = w.plItemBox;

    MakeLabel(box, QStringLiteral("项目"), "lbProject", 0, 0, lw);
    w.edProject = MakeEditor<LookupComboBox>(box, "edProject", l, "Project", lw + 4, 0, ew - 24);
    tag(w.edProject, 1);
    w.sbProject = MakeButton(box, "sbProject", QStringLiteral("..."), QStringLiteral("维护项目"), pw - 22, 0, 22);
    QObject::connect(w.edProject, &LookupComboBox::EditValueChanged, box, [f = h.projectChanged] { Call(f); });
    QObject::connect(w.sbProject, &TQXSpeedButton::OnClick, box, [f = h.maintainProjects] { Call(f); });

    // The height drops the gap under the last row: 19 pixels for one row, 41 for two, 63 for
    // three. Stacking relies on these heights.
    const auto panel = [box, pw](const char* name, int rows) {
        QWidget* p = MakePanel(box, name);
        p->setGeometry(0, 0, pw, rows * kPanelRow - 3);
        return p;
    };
    w.plOffsetting = panel("plOffsetting", 1);
    MakeLabel(w.plOffsetting, QStringLiteral("对方科目"), "lbOffsettingAcct", 0, 0, lw);
    w.edOffsettingAcct =
        MakeEditor<LookupComboBox>(w.plOffsetting, "edOffsettingAcct", l, "OffsettingDocIt", lw + 4, 0, ew);
    tag(w.edOffsettingAcct, 1);

    w.plItCur = panel("plItCur", 1);
    MakeLabel(w.plItCur, QStringLiteral("币种"), "lbItCur", 0, 0, lw);
    // The currency ends at lw + 68 and the rate starts at lw + 72, so both share one row and the
    // rate ends where the full-width editors do.
    w.edItCur = MakeEntryEditor<LookupComboBox>(w.plItCur, "edItCur", l, "ItCur", lw + 4, 0, 64,
                                                [f = h.currency](const Variant& v) { Call(f, v); });
    tag(w.edItCur, -1);
    w.edDocRate = MakeEntryEditor<CurrencyEdit>(w.plItCur, "edDocRate", l, "ExchRate", lw + 72, 0, ew - 68,
                                                [f = h.rate](const Variant& v) { Call(f, v); });
    w.edDocRate->SetDecimalPlaces(6);
    w.edDocRate->SetDisplayFormat(QStringLiteral("0.00####;"));

    w.plItemQty = panel("plItemQty", 2);
    MakeLabel(w.plItemQty, QStringLiteral("数量"), "lbQty", 0, 0, lw);
    w.edQty = MakeEntryEditor<CurrencyEdit>(w.plItemQty, "edQty", l, "Qty", lw + 4, 0, ew - 50,
                                            [f = h.qty](const Variant& v) { Call(f, v); });
    w.edQty->SetDisplayFormat(QStringLiteral(",#.#####"));
    w.edUMName = MakeEditor<TextEdit>(w.plItemQty, "edUMName", l, "UMName", pw - 44, 0, 44);
    w.edUMName->SetReadOnly(true);
    tag(w.edUMName, -1);
    MakeLabel(w.plItemQty, QStringLiteral("单价"), "lbPrice", 0, kPanelRow, lw);
    w.edPrice = MakeEntryEditor<CurrencyEdit>(w.plItemQty, "edPrice", l, "Price", lw + 4, kPanelRow, ew,
                                              [f = h.price](const Variant& v) { Call(f, v); });
    w.edPrice->SetDecimalPlaces(6);

    w.plItTotalFC = panel("plItTotalFC", 1);
    MakeLabel(w.plItTotalFC, QStringLiteral("原币金额"), "lbItTotalFC", 0, 0, lw);
    w.edItTotalFC = MakeEntryEditor<CurrencyEdit>(w.plItTotalFC, "edItTotalFC", l, "ItTotalFC", lw + 4, 0, ew - 24,
                                                  [f = h.totalFC](const Variant& v) { Call(f, v); });
    // A reference to the pointer, so the one button built is stored under the name the form's kind
    // uses. The other pointer is not assigned here.
    TQXSpeedButton*& fcButton = kind.balanceButton ? w.sbEValue : w.sbEValueFC;
    fcButton = MakeButton(w.plItTotalFC, kind.balanceButton ? "sbEValue" : "sbEValueFC", QStringLiteral("="),
                          kind.balanceButton ? QStringLiteral("凭证科目借贷自动找平")
                                             : QStringLiteral("依据本位币金额换算原币金额"),
                          pw - 22, 0, 22);
    // The balancing button shows from the start, the conversion button starts hidden.
    // ArrangeLinePanel changes neither.
    fcButton->setVisible(kind.balanceButton);
    QObject::connect(fcButton, &TQXSpeedButton::OnClick, box, [f = h.totalFCButton] { Call(f); });

    // Without payment details the panel is one row high, which keeps the stacking tight although
    // the date and number editors are still created below that edge.
    w.plPayInfo = panel("plPayInfo", kind.payDetails ? 4 : 1);
    MakeLabel(w.plPayInfo, QStringLiteral("结算方式"), "lbPayMethod", 0, 0, lw);
    w.edPayMethod = MakeEditor<LookupComboBox>(w.plPayInfo, "edPayMethod", l, "PayMethod", lw + 4, 0,
                                               kind.payDetails ? ew - 24 : ew);
    w.sbPayMethod = MakeButton(w.plPayInfo, "sbPayMethod", QStringLiteral("..."),
                               kind.payDetails ? QStringLiteral("添加结算方式") : QStringLiteral("维护结算方式"), pw - 22,
                               0, 22);
    QLabel* payDate = MakeLabel(w.plPayInfo, QStringLiteral("结算日期"), "lbPayDate", 0, kPanelRow, lw);
    w.edPayDate = MakeEditor<DateEdit>(w.plPayInfo, "edPayDate", l, "PayDate", lw + 4, kPanelRow, ew);
    QLabel* payNum = MakeLabel(w.plPayInfo, QStringLiteral("结算票号"), "lbPayNum", 0, 2 * kPanelRow, lw);
    w.edPayNum = MakeEditor<TextEdit>(w.plPayInfo, "edPayNum", l, "PayNum", lw + 4, 2 * kPanelRow, ew);
    QObject::connect(w.sbPayMethod, &TQXSpeedButton::OnClick, box, [f = h.maintainPayMethods] { Call(f); });
    if (kind.payDetails) {
        w.btnShowPayInfo = MakeButton(w.plPayInfo, "btnShowPayInfo", QStringLiteral("显示付款方式详细"), QString(),
                                      lw + 4, 3 * kPanelRow, ew);
        QObject::connect(w.btnShowPayInfo, &TQXSpeedButton::OnClick, box, [f = h.showPayInfo] { Call(f); });
    } else {
        // These widgets exist in both kinds, so code that uses their pointers needs no test for
        // the kind. They are hidden because the method editor covers the button's place and the
        // other rows lie outside the one-row panel.
        for (QWidget* hidden : {static_cast<QWidget*>(w.sbPayMethod), static_cast<QWidget*>(payDate),
                                static_cast<QWidget*>(w.edPayDate), static_cast<QWidget*>(payNum),
                                static_cast<QWidget*>(w.edPayNum)})
            hidden->setVisible(false);
    }

    // Code and name panels of the check items: the code editors look the
    // typed code up, their button is the picker.
    const auto member = [&](Member m, QWidget*& p, QLabel*& label, TextEdit*& code, TextEdit*& name, const char* pn,
                            const char* ln, const QString& caption, const char* cn, const char* nn,
                            const QString& nameCaption) {
        p = panel(pn, 2);
        label = MakeLabel(p, caption, ln, 0, 0, lw);
        // Created as a ButtonEdit but stored as a TextEdit, which is what makes the downcast in
        // the next connection valid. Typed text and the picker button go to separate handlers, and
        // both receive the member.
        code = MakeEntryEditor<platform::ui::ButtonEdit>(p, cn, l, CodeField(m), lw + 4, 0, ew,
                                                         [f = h.memberCode, m](const Variant& v) { Call(f, m, v); });
        QObject::connect(static_cast<platform::ui::ButtonEdit*>(code), &platform::ui::CustomEdit::ButtonClick, box,
                         [f = h.pickMember, m](int) { Call(f, m); });
        MakeLabel(p, nameCaption, (QByteArray(ln) + "Name").constData(), 0, kPanelRow, lw);
        name = MakeEditor<TextEdit>(p, nn, l, NameField(m), lw + 4, kPanelRow, ew);
        name->SetReadOnly(true);
        tag(name, -1);
    };
    member(Supplier, w.plSupplier, w.lbSupplier, w.edSuppCode, w.edSuppName, "plSupplier", "lbSupplier",
           QStringLiteral("供应商代码"), "edSuppCode", "edSuppName", QStringLiteral("供应商名称"));
    member(Customer, w.plCustomer, w.lbCustomer, w.edCustCode, w.edCustName, "plCustomer", "lbCustomer",
           QStringLiteral("客户代码"), "edCustCode", "edCustName", QStringLiteral("客户名称"));
    member(Dept, w.plDept, w.lbDept, w.edDeptCode, w.edDeptName, "plDept", "lbDept", QStringLiteral("部门代码"),
           "edDeptCode", "edDeptName", QStringLiteral("部门名称"));
    const auto list = [&](QWidget*& p, QLabel*& label, LookupComboBox*& edit, const char* pn, const char* ln,
                          const QString& caption, const char* en, const char* field,
                          const std::function<void()>& changed) {
        p = panel(pn, 1);
        label = MakeLabel(p, caption, ln, 0, 0, lw);
        edit = MakeEditor<LookupComboBox>(p, en, l, field, lw + 4, 0, ew);
        // Without a handler no connection is made. The lambda holds its own copy of the function,
        // not the reference passed in.
        if (changed)
            QObject::connect(edit, &LookupComboBox::EditValueChanged, box, [changed] { changed(); });
    };
    list(w.plOGCode, w.lbOGCode, w.edOGCode, "plOGCode", "lbOGCode", QStringLiteral("销售事业部"), "edOGCode", "OGCode",
         h.ogChanged);
    list(w.plSOCode, w.lbSOCode, w.edSOCode, "plSOCode", "lbSOCode", QStringLiteral("销售部门"), "edSOCode", "SOCode",
         h.soChanged);
    list(w.plPOCode, w.lbPOCode, w.edPOCode, "plPOCode", "lbPOCode", QStringLiteral("采购部门"), "edPOCode", "POCode",
         h.poChanged);
    member(Emp, w.plEmp, w.lbEmp, w.edEmpCode, w.edEmpName, "plEmp", "lbEmp", QStringLiteral("职员"), "edEmpCode",
           "edEmpName", QStringLiteral("职员名称"));
    member(Warehouse, w.plWH, w.lbWH, w.edWHCode, w.edWHName, "plWH", "lbWH", QStringLiteral("仓库代码"), "edWHCode",
           "edWHName", QStringLiteral("仓库名称"));
    member(Part, w.plPart, w.lbPart, w.edPartCode, w.edPartDesc, "plPart", "lbPart", QStringLiteral("存货编码"),
           "edPartCode", "edPartDesc", QStringLiteral("存货名称"));
    // The index runs from 0, while object names, field names and handler arguments count slots
    // from 1: index 2 builds plDefRef3, binds DefRef3Code and reports slot 3.
    for (int i = 0; i < 8; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        w.plDefRef[i] = panel(QByteArray("plDefRef" + n).constData(), 2);
        w.lbDefRefCode[i] = MakeLabel(w.plDefRef[i], QStringLiteral("核算项 %1").arg(i + 1),
                                      QByteArray("lbDefRef" + n + "Code").constData(), 0, 0, lw);
        w.edDefRefCode[i] = MakeEntryEditor<platform::ui::ButtonEdit>(
            w.plDefRef[i], QByteArray("edDefRef" + n + "Code").constData(), l,
            QByteArray("DefRef" + n + "Code").constData(), lw + 4, 0, ew - 24,
            [f = h.slotCode, i](const Variant& v) { Call(f, i + 1, v); });
        QObject::connect(static_cast<platform::ui::ButtonEdit*>(w.edDefRefCode[i]),
                         &platform::ui::CustomEdit::ButtonClick, box, [f = h.pickSlot, i](int) { Call(f, i + 1); });
        // Sits in the 24 pixels by which the code editor is shortened. ArrangeLinePanel shows it
        // only when the slot's check class is found.
        w.sbACItem[i] = MakeButton(w.plDefRef[i], QByteArray("sbACItem" + n).constData(), QStringLiteral("..."),
                                   QStringLiteral("定义核算项%1").arg(i + 1), pw - 22, 0, 22);
        // Receives the slot number, not the class id; the id for a slot comes from the array
        // ArrangeLinePanel returns.
        QObject::connect(w.sbACItem[i], &TQXSpeedButton::OnClick, box, [f = h.classButton, i] { Call(f, i + 1); });
        w.lbDefRefName[i] = MakeLabel(w.plDefRef[i], QStringLiteral("核算项 %1 名称").arg(i + 1),
                                      QByteArray("lbDefRef" + n + "Name").constData(), 0, kPanelRow, lw);
        w.edDefRefName[i] = MakeEditor<TextEdit>(w.plDefRef[i], QByteArray("edDefRef" + n + "Name").constData(), l,
                                                 QByteArray("DefRef" + n + "Name").constData(), lw + 4, kPanelRow, ew);
        w.edDefRefName[i]->SetReadOnly(true);
        tag(w.edDefRefName[i], -1);
    }
    w.plRef = panel("plRef", 3);
    w.edRef1 = MakeEditor<TextEdit>(w.plRef, "edRef1", l, "Ref1", lw + 4, 0, ew);
    w.edRef2 = MakeEditor<TextEdit>(w.plRef, "edRef2", l, "Ref2", lw + 4, kPanelRow, ew);
    w.edRef3 = MakeEditor<TextEdit>(w.plRef, "edRef3", l, "Ref3", lw + 4, 2 * kPanelRow, ew);
    for (QObject* r : {w.edRef1, w.edRef2, w.edRef3})
        tag(r, 1);
    MakeLabel(w.plRef, QStringLiteral("参考 1"), "lbRef1", 0, 0, lw);
    MakeLabel(w.plRef, QStringLiteral("参考 2"), "lbRef2", 0, kPanelRow, lw);
    MakeLabel(w.plRef, QStringLiteral("参考 3"), "lbRef3", 0, 2 * kPanelRow, lw);
    // Hidden in the layout: the profit-sharing rule and the line dates.
    w.edCostRulesID = MakeEditor<TextEdit>(box, "edCostRulesID", l, "CostRulesID", lw + 4, 0, ew);
    // Shares the coordinates of the project editor, so it would cover that editor if it were shown
    // without being moved.
    w.edCostRulesID->setVisible(false);
    w.plLeftTop = panel("plLeftTop", 3);
    MakeLabel(w.plLeftTop, QStringLiteral("起息日"), "lbDueDate", 0, 0, lw);
    w.edDueDate = MakeEditor<DateEdit>(w.plLeftTop, "edDueDate", l, "DueDate", lw + 4, 0, ew);
    MakeLabel(w.plLeftTop, QStringLiteral("计税日期"), "lbItemTaxDate", 0, kPanelRow, lw);
    w.edItemTaxDate = MakeEditor<DateEdit>(w.plLeftTop, "edItemTaxDate", l, "TaxDate", lw + 4, kPanelRow, ew);
    MakeLabel(w.plLeftTop, QStringLiteral("记账日期"), "lbPostDate", 0, 2 * kPanelRow, lw);
    w.edPostDate = MakeEditor<DateEdit>(w.plLeftTop, "edPostDate", l, "PostDate", lw + 4, 2 * kPanelRow, ew);
    w.edPostDate->SetReadOnly(true);
    w.plLeftTop->setVisible(false);
    w.plComeAndGo = panel("plComeAndGo", 1);
    MakeLabel(w.plComeAndGo, QStringLiteral("往来业务"), "lbComeAndGo", 0, 0, lw);
    MakeEditor<TextEdit>(w.plComeAndGo, "edComeAndGoDesc", l, "ComeAndGoDesc", lw + 4, 0, ew);
    w.plComeAndGo->setVisible(false);
}

// Lays the panel out for the current line and returns the class id of each slot, index 0 for slot
// 1, with -1 where no class was found. The line dataset must not be null; the offsetting and class
// datasets, the palettes and the setWritable callback may be. An entry is shown when the account
// asks for it and the voucher is not posted, or when the line already holds a value, so existing
// values stay visible after posting or after the account's format changes.
std::array<int, 8> ArrangeLinePanel(LinePanelWidgets& w, const LinePanelState& s)
{
    std::array<int, 8> classIDs;
    classIDs.fill(-1);
    const ClientDataSet& line = *s.line;
    const auto setWritable = [&s](QWidget* editor, bool writable) {
        if (s.setWritable)
            s.setWritable(editor, writable);
    };

    QString format = Text(line, "ACItemFormat");
    // Drops the last character whatever it is, so the text is expected to end in a separator. The
    // test keeps an empty text as it is.
    if (!format.isEmpty())
        format.chop(1);
    const bool open = !s.posted;
    // A plain substring search, which works because no entry code ends in another: "SO:" and "PO:"
    // contain neither "S:" nor "P:". A new code such as "XS" would also match "S" and show the
    // supplier panel.
    const auto inFormat = [&format](const QString& code) { return format.contains(code + QLatin1Char(':')); };
    const auto required = [&format](const QString& code) { return format.contains(code + QStringLiteral(":Y")); };

    // Starts below the project row, which stays at the top of the box. The offsetting panel is 19
    // high, so top becomes 21 + 19 + 9 = 49 for what follows.
    int top = 21;
    w.plOffsetting->move(0, top);
    w.plOffsetting->setVisible(true);
    top = w.plOffsetting->y() + w.plOffsetting->height() + 9;
    if (s.offsetting && s.offsetting->Active()) {
        // Keeps the current line out of its own list of opposite entries: on a line with DocIt 3
        // the filter is "DocIt <> 3". It depends on the line, so it has to be set again on each
        // arrangement.
        s.offsetting->SetFilter(QStringLiteral("DocIt <> ") + QString::number(Int(line, "DocIt")));
        s.offsetting->SetFiltered(true);
    }

    // A posted line with quantity 5 keeps the panel, while a posted line with quantity 0 loses it
    // even if the account asks for quantities.
    const bool qty = (Flag(line, "AcctQtyEnter") && open) || NonZero(line, "Qty");
    const QString cur = Text(line, "ItCur");
    const bool allCur = Text(line, "AcctCurrCode") == QLatin1String("ALLCUR");
    // An empty currency or the system currency alone does not show the panel, but a quantity line
    // or an account open to all currencies does.
    const bool currency = (!cur.isEmpty() && cur != s.sysCur) || qty || allCur;
    w.plItemQty->setVisible(qty);
    w.plItCur->setVisible(currency);
    // With an account tied to one currency the field stays locked even during editing.
    const bool curWritable = allCur && s.editing;
    if (s.editModeTags)
        QXFrame::SetTag(w.edItCur, curWritable ? 0 : -1);
    setWritable(w.edItCur, curWritable);
    w.plItTotalFC->setVisible((currency || qty) && s.foreignAmountShown);
    w.plPayInfo->setVisible((Flag(line, "AcctIsBank") && open) || NonZero(line, "PayMethod"));

    // The check-item panels: entry code, the field that holds a value.
    struct MemberPanel {
        QWidget* panel;
        QLabel* label;
        const char* code;
        const char* valueField;
        // Selects the test for a held value: codes kept as text count when not blank, numeric ids
        // when not zero.
        bool text;
    };
    const MemberPanel members[] = {
        {w.plSupplier, w.lbSupplier, "S", "SupplierID", false}, {w.plCustomer, w.lbCustomer, "C", "CustomerID", false},
        {w.plDept, w.lbDept, "D", "DeptID", false},             {w.plOGCode, w.lbOGCode, "OG", "OGCode", true},
        {w.plSOCode, w.lbSOCode, "SO", "SOCode", true},         {w.plPOCode, w.lbPOCode, "PO", "POCode", true},
        {w.plEmp, w.lbEmp, "E", "EmpID", false},                {w.plWH, w.lbWH, "W", "WHCode", true},
        {w.plPart, w.lbPart, "P", "PartID", false},
    };
    // Text made only of spaces counts as empty, so it does not keep a panel on screen.
    const auto holds = [&line](const char* field, bool text) {
        return text ? !Text(line, field).trimmed().isEmpty() : NonZero(line, field);
    };
    // Both palettes are needed. The plain one is applied as well as the required one, because the
    // label may still carry the colour of the previous line.
    const auto colour = [&s](QLabel* label, bool isRequired) {
        if (s.requiredPalette && s.plainPalette)
            label->setPalette(isRequired ? *s.requiredPalette : *s.plainPalette);
    };
    for (const MemberPanel& m : members) {
        const QString code = QLatin1String(m.code);
        const bool visible = (inFormat(code) && open) || holds(m.valueField, m.text);
        m.panel->setVisible(visible);
        if (visible)
            colour(m.label, required(code));
    }
    for (int i = 0; i < 8; ++i) {
        const QString code = QStringLiteral("DR") + QString::number(i + 1);
        const QByteArray valueField = "DefRef" + QByteArray::number(i + 1);
        const bool visible = (inFormat(code) && open) || holds(valueField.constData(), false);
        w.plDefRef[i]->setVisible(visible);
        if (!visible)
            continue;
        colour(w.lbDefRefCode[i], required(code));
        colour(w.lbDefRefName[i], required(code));
        // A slot shown only because it holds a value may have no entry in the format. It then gets
        // -1 and the numbered captions below.
        const int classID = SlotClassID(format, i + 1);
        ClientDataSet* classes = s.classes;
        // The tests run left to right, so Locate is reached only with a valid id and an open
        // dataset. It moves the cursor of the shared class dataset, and the name below is read
        // from that record, so nothing may move the cursor in between.
        const bool found = classID >= 0 && classes && classes->Active() &&
                           classes->Locate(QStringLiteral("ACheckID"), Variant(classID));
        w.sbACItem[i]->setVisible(found);
        if (found) {
            const QString name = classes->FieldByName(QStringLiteral("ACheckName")).AsString();
            w.sbACItem[i]->setToolTip(QStringLiteral("定义") + name);
            classIDs[i] = classID;
            w.lbDefRefCode[i]->setText(name + QStringLiteral("代码"));
            w.lbDefRefName[i]->setText(name + QStringLiteral("名称"));
        } else {
            // Resets the captions, which could otherwise still name the class of the previous
            // line.
            w.lbDefRefCode[i]->setText(QStringLiteral("自定义%1代码").arg(i + 1));
            w.lbDefRefName[i]->setText(QStringLiteral("自定义%1名称").arg(i + 1));
        }
    }

    // Stacking, in the fixed order; the amount in the line currency (or,
    // without it, the currency) and the settlement keep 10 pixels below.
    QList<QWidget*> order = {w.plItCur, w.plItemQty, w.plItTotalFC, w.plPayInfo, w.plSupplier, w.plCustomer, w.plDept,
                             w.plOGCode, w.plSOCode, w.plPOCode, w.plEmp, w.plWH, w.plPart};
    for (QWidget* p : w.plDefRef)
        order.append(p);
    // isVisibleTo asks whether the panel would show inside the box. isVisible would be false for
    // every panel while the form itself is not yet on screen, and nothing would be stacked.
    const bool totalShown = w.plItTotalFC->isVisibleTo(w.plItemBox);
    for (QWidget* p : order) {
        if (!p->isVisibleTo(w.plItemBox))
            continue;
        // Hidden panels take no space. With currency and foreign amount shown and no quantity, the
        // currency goes to 50 and ends at 69, the amount goes to 70 and ends at 89, and the gap of
        // 10 puts the next panel at 100.
        p->move(0, top + 1);
        top = p->y() + p->height();
        if (p == w.plItTotalFC || p == w.plPayInfo)
            top += 10;
        // Without the foreign amount the quantity panel closes the currency group and carries its
        // gap.
        if (p == w.plItemQty && !totalShown && w.plItCur->isVisibleTo(w.plItemBox))
            top += 10;
        // The currency panel carries the gap only when it stands alone; testing qty avoids a gap
        // between it and the quantity panel.
        if (p == w.plItCur && !totalShown && !qty)
            top += 10;
    }
    w.plRef->move(0, top + 10);
    w.plRef->setVisible(true);
    top = w.plRef->y() + w.plRef->height();
    w.plComeAndGo->setVisible(false);
    // The height sets the scroll range. With no optional panel shown, the references start at 59,
    // end at 122, and the box is 126 high.
    w.plItemBox->resize(LinePanelWidth - 18, top + 4);
    // The name editors and the unit are never typed into.
    for (QWidget* shown : {w.edSuppName, w.edCustName, w.edDeptName, w.edEmpName, w.edWHName, w.edPartDesc, w.edUMName})
        setWritable(shown, false);
    for (QWidget* shown : w.edDefRefName)
        setWritable(shown, false);

    // Currency details.
    const QString shownCur = w.edItCur->EditValue().IsEmpty() ? QString() : w.edItCur->EditValue().ToString();
    // Uses the currency held by the editor, not the line's field read above. When it is empty,
    // rate visibility, digits and formats stay as the previous arrangement left them.
    if (!shownCur.isEmpty()) {
        w.edDocRate->setVisible(shownCur != s.sysCur);
        // The clamp keeps the digits in a usable range: -1 becomes 0 and 20 becomes 15.
        w.edItTotalFC->SetDecimalPlaces(std::clamp(Int(line, "DeciDigit"), 0, 15));
        w.edItTotalFC->SetDisplayFormat(Text(line, "FormatStr"));
        // Replaces the six decimals set when the panel was built; other forms keep those for the
        // price.
        if (s.priceInLineDigits) {
            w.edPrice->SetDecimalPlaces(std::clamp(Int(line, "DeciDigit"), 0, 15));
            w.edPrice->SetDisplayFormat(Text(line, "FormatStr"));
        }
    }
    // Runs even without a currency, so the amount's writability is always that of the current
    // state.
    setWritable(w.edItTotalFC, s.foreignAmountWritable);
    return classIDs;
}

} // namespace LineDetailPanel
