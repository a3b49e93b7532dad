/*
 * Lets the user fill in the auxiliary details of one voucher line: currency, rate, foreign amount,
 * quantity, price, payment data and check items. The caller supplies the line as ItemDataSet, with
 * EntryDataSet and CheckClassDataSet as optional context; showing the form makes ArrangePanels
 * read the line's ACItemFormat and decide which panels appear, then opens the line for editing.
 * Some editors are bound straight to fields, while the code, quantity, price, amount and rate
 * editors are unbound: a change in them goes through a handler that checks it, writes the line and
 * recalculates what depends on it. LoadEditors then copies the line back into the unbound editors,
 * so the line stays the one source of truth. The confirm button posts the line, while cancelling
 * leaves its pending changes to the caller.
 */
#include "modules/voucherdesk/lines/FinVCheckEnterForm.h"

#include "client/QXListDataDM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/masterdata/CodeTableForm.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelDeptForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "framework/common/pickers/SelPartForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/pickers/SelWHForm.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

constexpr int kPanelHeight = 26;
constexpr int kPanelWidth = 460;

// A missing field reads as zero, so callers can test IsZero without first asking whether the data
// set has the field.
Decimal Num(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f ? Decimal::FromVariant(f->Value()) : Decimal();
}

// A missing field reads as empty text, which callers treat the same as a field without a value.
QString Text(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f ? f->AsString() : QString();
}

// Missing and null both count as false; the null test comes before AsBoolean so that an unset flag
// is never converted.
bool Flag(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() && f->AsBoolean();
}

// A typed number: empty for an empty value.
std::optional<Decimal> Typed(const Variant& value)
{
    // Text made of blanks counts as empty too. A typed 0 is a value and comes back as zero, so
    // callers can tell "cleared" from "zero".
    if (value.IsEmpty() || value.ToString().trimmed().isEmpty())
        return std::nullopt;
    return Decimal::FromVariant(value);
}

// Gives the panel a horizontal box layout, which AddLabel and AddEditor rely on when they cast
// panel->layout(). The position is left open, since ArrangePanels stacks the panels on each
// showing.
QWidget* Panel(QWidget* parent, const char* name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->resize(kPanelWidth, kPanelHeight);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(6);
    return panel;
}

QLabel* AddLabel(QWidget* panel, const QString& text, const QString& name = QString())
{
    auto* label = new QLabel(text, panel);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setFixedWidth(72);
    static_cast<QHBoxLayout*>(panel->layout())->addWidget(label);
    return label;
}

// A width of 0 means no fixed width: the editor gets stretch factor 1 and takes the room the fixed
// widgets of the row leave over.
template <class E>
E* AddEditor(QWidget* panel, const QString& name, int width = 0)
{
    auto* editor = new E(panel);
    editor->setObjectName(name);
    if (width > 0)
        editor->setFixedWidth(width);
    static_cast<QHBoxLayout*>(panel->layout())->addWidget(editor, width > 0 ? 0 : 1);
    return editor;
}

void SetDecimalStyle(platform::ui::CurrencyEdit* edit, int decimals, const QString& format)
{
    edit->SetDecimalPlaces(decimals);
    edit->SetDisplayFormat(format);
}

} // namespace

TFinVCheckEnterForm::TFinVCheckEnterForm(QWidget* parent) : TQXCustomForm(parent)
{
    setObjectName(QStringLiteral("FinVCheckEnterForm"));
    setWindowTitle(QStringLiteral("科目辅助核算项输入"));
    // -1 stands for "no known class". Zero cannot serve for this, because ArrangePanels accepts 0
    // as a class number.
    m_slotClass.fill(-1);
    // The lookup gets whatever ItemDataSet holds at this moment; the pick and entry handlers hand
    // it the current line through SetLine before each use.
    m_lookup = std::make_unique<VoucherAuxEntry::CheckItemLookup>(this, ItemDataSet);

    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->setGeometry(10, 8, kPanelWidth, 24);
    QFont titleFont = lbTitle->font();
    titleFont.setBold(true);
    lbTitle->setFont(titleFont);
    // The two colours of entry labels: required (the form base colours a
    // required-field label, Tag 1) and ordinary.
    lbDocDate = new QLabel(QStringLiteral("记账日期"), this);
    lbDocDate->setObjectName(QStringLiteral("lbDocDate"));
    // Both labels stay hidden. They exist so that ArrangePanels can take their palettes for
    // required and ordinary check-item captions.
    lbDocDate->setProperty("Tag", 1);
    lbDocDate->hide();
    lbRefInfo1 = new QLabel(QStringLiteral("参考"), this);
    lbRefInfo1->setObjectName(QStringLiteral("lbRefInfo1"));
    lbRefInfo1->hide();

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("plBody"));
    body->setGeometry(0, 34, kPanelWidth + 20, 600);

    plItCur = Panel(body, "plItCur");
    AddLabel(plItCur, QStringLiteral("币种"));
    edItCur = AddEditor<platform::ui::LookupComboBox>(plItCur, QStringLiteral("edItCur"), 90);
    edDocRate = AddEditor<platform::ui::CurrencyEdit>(plItCur, QStringLiteral("edDocRate"), 80);
    SetDecimalStyle(edDocRate, 6, QStringLiteral("0.00####;"));
    // The foreign amount sits inside the currency panel, so it can only be seen while plItCur
    // itself is shown.
    plItTotalFC = new QWidget(plItCur);
    plItTotalFC->setObjectName(QStringLiteral("plItTotalFC"));
    auto* fcRow = new QHBoxLayout(plItTotalFC);
    fcRow->setContentsMargins(0, 0, 0, 0);
    fcRow->addWidget(new QLabel(QStringLiteral("原币金额"), plItTotalFC));
    edItTotalFC = new platform::ui::CurrencyEdit(plItTotalFC);
    edItTotalFC->setObjectName(QStringLiteral("edItTotalFC"));
    fcRow->addWidget(edItTotalFC, 1);
    static_cast<QHBoxLayout*>(plItCur->layout())->addWidget(plItTotalFC, 1);

    plItemQty = Panel(body, "plItemQty");
    AddLabel(plItemQty, QStringLiteral("数量"));
    edQty = AddEditor<platform::ui::CurrencyEdit>(plItemQty, QStringLiteral("edQty"), 100);
    SetDecimalStyle(edQty, 6, QStringLiteral(",#.#####"));
    edUMName = AddEditor<platform::ui::TextEdit>(plItemQty, QStringLiteral("edUMName"), 60);
    edUMName->SetReadOnly(true);
    static_cast<QHBoxLayout*>(plItemQty->layout())->addWidget(new QLabel(QStringLiteral("单价"), plItemQty));
    edPrice = AddEditor<platform::ui::CurrencyEdit>(plItemQty, QStringLiteral("edPrice"));
    SetDecimalStyle(edPrice, 6, QStringLiteral(",#.######"));

    plPayInfo = Panel(body, "plPayInfo");
    AddLabel(plPayInfo, QStringLiteral("结算方式"));
    edPayMethod = AddEditor<platform::ui::LookupComboBox>(plPayInfo, QStringLiteral("edPayMethod"), 90);
    sbPayMethod = new TQXBitBtn(plPayInfo);
    sbPayMethod->setObjectName(QStringLiteral("sbPayMethod"));
    sbPayMethod->SetCaption(QStringLiteral("+"));
    sbPayMethod->setToolTip(QStringLiteral("添加结算方式"));
    sbPayMethod->setFixedWidth(24);
    // In a Qt dialog an auto-default button can be pressed by Enter in an editor; switching this
    // off keeps Enter from opening the payment method dialog during typing.
    sbPayMethod->setAutoDefault(false);
    static_cast<QHBoxLayout*>(plPayInfo->layout())->addWidget(sbPayMethod);
    static_cast<QHBoxLayout*>(plPayInfo->layout())->addWidget(new QLabel(QStringLiteral("结算日期"), plPayInfo));
    edPayDate = AddEditor<platform::ui::DateEdit>(plPayInfo, QStringLiteral("edPayDate"), 100);
    static_cast<QHBoxLayout*>(plPayInfo->layout())->addWidget(new QLabel(QStringLiteral("结算票号"), plPayInfo));
    edPayNum = AddEditor<platform::ui::TextEdit>(plPayInfo, QStringLiteral("edPayNum"));
    connect(sbPayMethod, &QPushButton::clicked, this, [this] { AddPayMethod(); });

    // These four arrays are indexed by the Member value, so their order must follow that
    // enumeration and their length must cover MemberCount. A new member needs an entry at the same
    // place in each of them.
    const char* memberPanels[] = {"plSupplier", "plCustomer", "plDept", "plEmp", "plWH", "plPart"};
    const char* memberLabels[] = {"lbSupplier", "lbCustomer", "lbDept", "lbEmp", "lbWH", "lbPart"};
    const char* codeEditors[] = {"edSuppCode", "edCustCode", "edDeptCode", "edEmpCode", "edWHCode", "edPartCode"};
    const char* nameEditors[] = {"edSuppName", "edCustName", "edDeptName", "edEmpName", "edWHName", "edPartDesc"};
    for (int m = 0; m < MemberCount; ++m) {
        plMember[m] = Panel(body, memberPanels[m]);
        lbMember[m] = AddLabel(plMember[m], VoucherAuxEntry::Caption(Member(m)), QLatin1String(memberLabels[m]));
        edMemberCode[m] = AddEditor<platform::ui::ButtonEdit>(plMember[m], QLatin1String(codeEditors[m]), 130);
        edMemberName[m] = AddEditor<platform::ui::TextEdit>(plMember[m], QLatin1String(nameEditors[m]));
        edMemberName[m]->SetReadOnly(!VoucherAuxEntry::NameWritable(Member(m)));
        // The lambda needs its own copy, since m changes as the loop goes on and is gone when a
        // button is clicked.
        const auto member = Member(m);
        connect(edMemberCode[m], &platform::ui::CustomEdit::ButtonClick, this, [this, member](int) { PickMember(member); });
    }
    // The panel, label and editor come in as references to the form's own pointers, so the call
    // fills those members as well as building the widgets.
    auto lookupPanel = [&](QWidget*& panel, QLabel*& label, platform::ui::LookupComboBox*& edit, const char* name,
                           const char* labelName, const char* caption, const char* editName) {
        panel = Panel(body, name);
        label = AddLabel(panel, QString::fromUtf8(caption), QLatin1String(labelName));
        edit = AddEditor<platform::ui::LookupComboBox>(panel, QLatin1String(editName));
    };
    lookupPanel(plOGCode, lbOGCode, edOGCode, "plOGCode", "lbOGCode", "销售事业部", "edOGCode");
    lookupPanel(plSOCode, lbSOCode, edSOCode, "plSOCode", "lbSOCode", "销售部门", "edSOCode");
    lookupPanel(plPOCode, lbPOCode, edPOCode, "plPOCode", "lbPOCode", "采购部门", "edPOCode");
    // Arrays count slots from 0, while object names, field names and the slot handlers count from
    // 1: s = 0 builds plDefRef1, belongs to field DefRef1Code and calls PickSlot(1).
    for (int s = 0; s < 8; ++s) {
        const QString n = QString::number(s + 1);
        plDefRef[s] = Panel(body, qPrintable(QStringLiteral("plDefRef") + n));
        lbDefRefCode[s] = AddLabel(plDefRef[s], QStringLiteral("核算项 ") + n, QStringLiteral("lbDefRef%1Code").arg(n));
        edDefRefCode[s] = AddEditor<platform::ui::ButtonEdit>(plDefRef[s], QStringLiteral("edDefRef%1Code").arg(n), 130);
        edDefRefName[s] = AddEditor<platform::ui::TextEdit>(plDefRef[s], QStringLiteral("edDefRef%1Name").arg(n));
        edDefRefName[s]->SetReadOnly(true);
        const int slot = s + 1;
        connect(edDefRefCode[s], &platform::ui::CustomEdit::ButtonClick, this, [this, slot](int) { PickSlot(slot); });
    }

    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("确认"));
    btnOk->setAutoDefault(false);
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    // The lookup lists of the shell's list data.
    struct ListSpec {
        platform::ui::LookupComboBox* edit;
        const char* source;
        const char* key;
        const char* shown;
    };
    // For each list, the key field is what the voucher line stores and the shown field is what the
    // user reads. For example, edItCur is keyed by CurrCode and displays CurrName.
    for (const ListSpec& l : {ListSpec{edItCur, "DocCur", "CurrCode", "CurrName"},
                              ListSpec{edPayMethod, "PayMethod", "PayMethod", "PayMthDesc"},
                              ListSpec{edOGCode, "SalOG", "OGCode", "OGName"},
                              ListSpec{edSOCode, "SalSO", "SOCode", "SOName"},
                              ListSpec{edPOCode, "POCode", "POCode", "POName"}}) {
        l.edit->SetKeyFieldNames(QLatin1String(l.key));
        l.edit->SetListFieldNames(QLatin1String(l.shown));
        l.edit->SetResultFieldName(QLatin1String(l.shown));
        // Without the shell's list data the editors still get their field names, just no list to
        // choose from.
        if (!QXDllExport::ListData)
            continue;
        // The try block is inside the loop so that one absent list does not stop the remaining
        // editors from getting theirs.
        try {
            l.edit->SetListDataSet(QXDllExport::ListData->DataSourceByName(QLatin1String(l.source)).DataSet());
        } catch (const platform::Error&) {
            // A list the session does not have: the editor shows the key.
        }
    }

    for (int m = 0; m < MemberCount; ++m) {
        const auto member = Member(m);
        // The code editors are not bound to the line. The handler looks the typed code up and sets
        // the editor's value itself, so here only a refusal is left to deal with.
        connect(edMemberCode[m], &platform::ui::CustomEdit::EditValueChanged, this, [this, member] {
            Variant value(edMemberCode[member]->EditText());
            QString message;
            bool error = false;
            MemberCodeEntered(member, value, message, error);
            if (error)
                Refuse(edMemberCode[member], message);
        });
    }
    for (int s = 0; s < 8; ++s) {
        const int slot = s + 1;
        connect(edDefRefCode[s], &platform::ui::CustomEdit::EditValueChanged, this, [this, slot] {
            Variant value(edDefRefCode[slot - 1]->EditText());
            QString message;
            bool error = false;
            SlotCodeEntered(slot, value, message, error);
            if (error)
                Refuse(edDefRefCode[slot - 1], message);
        });
    }
    // These four take part in calculations, so BindEditors leaves them out and their values reach
    // the line through the handlers named here.
    WireUnbound(edQty, &TFinVCheckEnterForm::QtyEntered);
    WireUnbound(edPrice, &TFinVCheckEnterForm::PriceEntered);
    WireUnbound(edItTotalFC, &TFinVCheckEnterForm::ForeignAmountEntered);
    WireUnbound(edDocRate, &TFinVCheckEnterForm::RateEntered);
    resize(kPanelWidth + 20, 300);
}

// Defined here, where the lookup's type is complete, because the unique_ptr needs the full type to
// delete it.
TFinVCheckEnterForm::~TFinVCheckEnterForm() = default;

// Joins an unbound editor to a handler that may refuse the value. The handler must report a
// refusal by setting the error flag and the message; leaving the flag false counts as acceptance.
void TFinVCheckEnterForm::WireUnbound(platform::ui::CustomEdit* editor,
                                      void (TFinVCheckEnterForm::*handler)(Variant&, QString&, bool&))
{
    // After an accepted value all unbound editors are reloaded, since one entry can change others:
    // a new quantity can change the price. After a refusal nothing is reloaded here, so the line's
    // old values are not written over the entry the user has to correct.
    connect(editor, &platform::ui::CustomEdit::EditValueChanged, this, [this, editor, handler] {
        Variant value = editor->EditValue();
        QString message;
        bool error = false;
        (this->*handler)(value, message, error);
        if (error)
            Refuse(editor, message);
        else
            LoadEditors();
    });
}

void TFinVCheckEnterForm::Refuse(QWidget* editor, const QString& message)
{
    platform::ui::ReportError(editor, message);
    editor->setFocus();
}

// Binds the plain fields once per data set. ArrangePanels calls this on each showing, and
// m_boundTo makes repeat calls with the same data set cost nothing. A new bound editor belongs
// here; a calculated one belongs in LoadEditors.
void TFinVCheckEnterForm::BindEditors()
{
    if (m_boundTo == ItemDataSet)
        return;
    m_boundTo = ItemDataSet;
    for (int m = 0; m < MemberCount; ++m)
        edMemberName[m]->SetDataBinding(ItemDataSet, QLatin1String(VoucherAuxEntry::NameField(Member(m))));
    for (int s = 0; s < 8; ++s)
        edDefRefName[s]->SetDataBinding(ItemDataSet, QStringLiteral("DefRef%1Name").arg(s + 1));
    edItCur->SetDataBinding(ItemDataSet, QStringLiteral("ItCur"));
    edUMName->SetDataBinding(ItemDataSet, QStringLiteral("UMName"));
    edPayMethod->SetDataBinding(ItemDataSet, QStringLiteral("PayMethod"));
    edPayDate->SetDataBinding(ItemDataSet, QStringLiteral("PayDate"));
    edPayNum->SetDataBinding(ItemDataSet, QStringLiteral("PayNum"));
    edOGCode->SetDataBinding(ItemDataSet, QStringLiteral("OGCode"));
    edSOCode->SetDataBinding(ItemDataSet, QStringLiteral("SOCode"));
    edPOCode->SetDataBinding(ItemDataSet, QStringLiteral("POCode"));
}

// Copies the line into the editors that have no data binding. It has to run after each change made
// to the line from code, otherwise those editors keep showing old values.
void TFinVCheckEnterForm::LoadEditors()
{
    if (!ItemDataSet || !ItemDataSet->Active())
        return;
    for (int m = 0; m < MemberCount; ++m)
        edMemberCode[m]->SetEditValue(ItemDataSet->FieldByName(QLatin1String(VoucherAuxEntry::CodeField(Member(m)))).Value());
    for (int s = 0; s < 8; ++s)
        edDefRefCode[s]->SetEditValue(ItemDataSet->FieldByName(QStringLiteral("DefRef%1Code").arg(s + 1)).Value());
    // Quantity and price show 0 when empty.
    auto shown = [this](const char* field) {
        const Decimal v = Num(*ItemDataSet, field);
        return Variant(v.ToDouble());
    };
    edQty->SetEditValue(shown("Qty"));
    edPrice->SetEditValue(shown("Price"));
    edItTotalFC->SetEditValue(shown("ItTotalFC"));
    // The rate is passed on as stored, not through the helper above, so an empty rate is not
    // turned into 0.
    edDocRate->SetEditValue(ItemDataSet->FieldByName(QStringLiteral("ExchRate")).Value());
}

// Field writes need the line in edit state. A line already being edited or inserted is left as it
// is, so the handlers can call this freely before they write.
void TFinVCheckEnterForm::EnsureLineEdit()
{
    if (ItemDataSet->State() == platform::dsBrowse)
        ItemDataSet->Edit();
}

// ------------------------------------------------------------ arrangement

void TFinVCheckEnterForm::ArrangePanels()
{
    // Cleared before the early return, so that classes found for an earlier line cannot be used
    // for this one.
    m_slotClass.fill(-1);
    if (!ItemDataSet || !ItemDataSet->Active())
        return;
    BindEditors();
    const ClientDataSet& line = *ItemDataSet;
    QString format = Text(line, "ACItemFormat");
    // Left in place, the bracket would become part of the last entry's class number when no ";"
    // follows it, and the conversion to a number would fail. An empty format stays empty.
    format.chop(1);   // the closing bracket
    // Without a voucher header the line counts as open but not as a draft: panels can appear for
    // entry, yet currency and foreign amount stay read-only.
    const bool open = !(EntryDataSet && Flag(*EntryDataSet, "DueTag"));
    const bool draft = EntryDataSet && Text(*EntryDataSet, "DocStatus") == QStringLiteral("CG");
    // A plain substring search; the colon closes the code, but nothing marks its start. No entry
    // code may therefore be the tail of another one.
    const auto inFormat = [&](const QString& code) { return format.contains(code + u':'); };
    const auto required = [&](const QString& code) { return format.contains(code + QStringLiteral(":Y")); };
    const QString sysCur = QXDllExport::SysValues.SysCur;

    // The running top edge for the next panel. A hidden panel does not move it, so the shown ones
    // close up without gaps. With a panel height of 26, the first panel goes to y = 11, its bottom
    // is 36, top becomes 37 and the next panel goes to y = 38.
    int top = 10;
    const auto place = [&](QWidget* panel, bool visible) {
        panel->setVisible(visible);
        if (!visible)
            return;
        panel->move(10, top + 1);
        top = panel->geometry().bottom() + 1;
    };

    // A quantity the line already holds is shown even if the account does not ask for one or the
    // voucher is no longer open, so stored data is not hidden from the user.
    const bool qtyVisible = (Flag(line, "AcctQtyEnter") && open) || !Num(line, "Qty").IsZero();
    const QString itCur = Text(line, "ItCur");
    const bool allCur = Text(line, "AcctCurrCode") == QStringLiteral("ALLCUR");
    // Quantity brings the currency panel with it, because quantity and price are calculated
    // against the foreign amount that sits there.
    const bool curVisible = (!itCur.isEmpty() && itCur != sysCur) || qtyVisible || allCur;
    // The currency can be changed only if the account allows all currencies and the voucher is a
    // draft; otherwise it is shown for reading.
    edItCur->SetReadOnly(!(allCur && draft));
    edItCur->SetStyleController(allCur && draft ? GetWriteStyle() : GetReadStyle());
    plItTotalFC->setVisible(curVisible || qtyVisible);
    if (!itCur.isEmpty()) {
        edDocRate->setVisible(itCur != sysCur);
        // A zero or missing DeciDigit is displayed with 2 decimals; a value of 3 gives 3.
        SetDecimalStyle(edItTotalFC, Num(line, "DeciDigit").IsZero() ? 2 : int(Num(line, "DeciDigit").ToDouble()),
                        Text(line, "FormatStr"));
        // In the base currency the foreign amount is not typed here, so it can be edited only for
        // another currency, and only in a draft.
        const bool editable = itCur != sysCur && draft;
        edItTotalFC->SetReadOnly(!editable);
        edItTotalFC->SetStyleController(editable ? GetWriteStyle() : GetReadStyle());
    }
    place(plItCur, curVisible);
    place(plItemQty, qtyVisible);
    const QString payMethod = Text(line, "PayMethod");
    // A stored method of "0" counts as no method and does not bring up the panel by itself.
    place(plPayInfo, (Flag(line, "AcctIsBank") && open) || (!payMethod.isEmpty() && payMethod != QStringLiteral("0")));
    // isHidden tells whether the panel itself was hidden, whatever the state of its parents.
    // isVisible would also be false while the form is not on screen.
    if (!plPayInfo->isHidden())
        top += 10;

    const QPalette requiredColour = lbDocDate->palette();
    const QPalette ordinaryColour = lbRefInfo1->palette();
    const auto colour = [&](QLabel* label, const QString& code) {
        label->setPalette(required(code) ? requiredColour : ordinaryColour);
    };
    // Check items held by ID use 0 for "none", while those held by code use empty text; the two
    // tests below must be matched to the field's kind.
    const auto idHeld = [&](const char* field) { return !Num(line, field).IsZero(); };
    const auto textHeld = [&](const char* field) { return !Text(line, field).isEmpty(); };
    // Shows a check item if the format names it and the voucher is open, or if the line already
    // holds a value. The label is coloured even when the panel is hidden, so it never keeps the
    // colour of an earlier line.
    const auto member = [&](Member m, bool held) {
        const QString code = VoucherAuxEntry::EntryCode(m);
        place(plMember[m], (inFormat(code) && open) || held);
        colour(lbMember[m], code);
    };
    const auto lookup = [&](QWidget* panel, QLabel* label, const char* code, const char* field) {
        place(panel, (inFormat(QLatin1String(code)) && open) || textHeld(field));
        colour(label, QLatin1String(code));
    };
    // The order of these calls is the order on screen, since each one places its panel below the
    // previous.
    member(Supplier, idHeld("SupplierID"));
    member(Customer, idHeld("CustomerID"));
    member(Dept, idHeld("DeptID"));
    lookup(plOGCode, lbOGCode, "OG", "OGCode");
    lookup(plSOCode, lbSOCode, "SO", "SOCode");
    lookup(plPOCode, lbPOCode, "PO", "POCode");
    member(Emp, idHeld("EmpID"));
    member(Warehouse, textHeld("WHCode"));
    member(Part, idHeld("PartID"));
    for (int s = 0; s < 8; ++s) {
        const QString code = QStringLiteral("DR%1").arg(s + 1);
        place(plDefRef[s], (inFormat(code) && open) || idHeld(qPrintable(QStringLiteral("DefRef%1").arg(s + 1))));
        colour(lbDefRefCode[s], code);
        // A hidden slot needs neither class nor caption, and its entry in m_slotClass stays -1.
        if (plDefRef[s]->isHidden())
            continue;
        // The class: the number six characters after the entry's start
        // ("DRn:Y=" or "DRn:N="), up to the next ";".
        int classId = -1;
        const qsizetype at = format.indexOf(code + u':');
        if (at >= 0) {
            // For "DR3:Y=12;" found at 0, the code fills positions 0 to 2, ":Y=" fills 3 to 5 and
            // the number starts at 6. The ";" is at 8, so two characters are read and the class is
            // 12. The fixed offset holds because slot codes have a single digit. Without a closing
            // ";" the rest of the text is read.
            const qsizetype from = at + 6;
            const qsizetype end = format.indexOf(u';', from);
            bool ok = false;
            const int id = format.mid(from, end < 0 ? -1 : end - from).toInt(&ok);
            if (ok)
                classId = id;
        }
        QString caption;
        // A class number counts only when the class list contains it: m_slotClass is set together
        // with the caption. An unknown number leaves -1, and that is what the lookup is then
        // given.
        if (classId >= 0 && CheckClassDataSet && CheckClassDataSet->Active()) {
            const Field* idField = CheckClassDataSet->FindField(QStringLiteral("ACheckID"));
            const Field* nameField = CheckClassDataSet->FindField(QStringLiteral("ACheckName"));
            for (int row = 0; idField && nameField && row < CheckClassDataSet->RecordCount(); ++row)
                if (CheckClassDataSet->ValueAt(row, idField->Index()).ToInt() == classId) {
                    caption = CheckClassDataSet->ValueAt(row, nameField->Index()).ToString();
                    m_slotClass[s] = classId;
                    break;
                }
        }
        // Without a known class the slot gets a general caption, for example "核算项3" for s = 2.
        if (m_slotClass[s] < 0)
            caption = s == 5 || s == 6 ? QStringLiteral("核算项") : QStringLiteral("核算项%1").arg(s + 1);
        lbDefRefCode[s]->setText(caption);
    }
    // The read-only editors of a posted voucher or of the line's state.
    for (int m = 0; m < MemberCount; ++m)
        edMemberName[m]->SetReadOnly(!VoucherAuxEntry::NameWritable(Member(m)));
    LoadEditors();
    // The buttons are placed from the new height, so the resize must come first. With the initial
    // width of 480 they start at x = 290 and x = 380, and 150 pixels below the last panel leave
    // room for them.
    resize(width(), top + 150);
    btnOk->setGeometry(width() - 190, height() - 40, 80, 28);
    btnCancel->setGeometry(width() - 100, height() - 40, 80, 28);
}

QWidget* TFinVCheckEnterForm::FirstEditor() const
{
    // The order of preference for the focus, not quite the order on screen: quantity comes before
    // currency although its panel is placed below. Slots are tried only when none of these panels
    // is shown.
    const QList<QPair<QWidget*, QWidget*>> order{
        {plItemQty, edQty},           {plItCur, edItCur},           {plPayInfo, edPayMethod},
        {plMember[Supplier], edMemberCode[Supplier]}, {plMember[Customer], edMemberCode[Customer]},
        {plMember[Dept], edMemberCode[Dept]},         {plOGCode, edOGCode},
        {plSOCode, edSOCode},         {plPOCode, edPOCode},         {plMember[Emp], edMemberCode[Emp]},
        {plMember[Warehouse], edMemberCode[Warehouse]}, {plMember[Part], edMemberCode[Part]},
    };
    for (const auto& [panel, editor] : order)
        if (!panel->isHidden())
            return editor;
    for (int s = 0; s < 8; ++s)
        if (!plDefRef[s]->isHidden())
            return edDefRefCode[s];
    // No panel is shown, so showEvent leaves the focus where it is.
    return nullptr;
}

void TFinVCheckEnterForm::showEvent(QShowEvent* event)
{
    TQXCustomForm::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Arranging again then would move the focus and reload editors in the middle of an
    // entry.
    if (event->spontaneous())
        return;
    ArrangePanels();
    if (QWidget* first = FirstEditor())
        first->setFocus();
    // Editing starts after the panels and editors are set up from the stored line. An empty data
    // set has no line to edit and is left alone.
    if (ItemDataSet && ItemDataSet->Active() && !ItemDataSet->IsEmpty())
        EnsureLineEdit();
}

// -------------------------------------------------------------- check items

void TFinVCheckEnterForm::PickMember(Member member)
{
    // The button of a read-only editor can still be clicked, so the pick has to be stopped here.
    if (edMemberCode[member]->ReadOnly())
        return;
    // The lookup writes to the line it was last given, so it must be set before each pick; the
    // editors are reloaded only if something was chosen.
    m_lookup->SetLine(ItemDataSet);
    if (m_lookup->PickMember(member))
        LoadEditors();
}

void TFinVCheckEnterForm::MemberCodeEntered(Member member, Variant& value, QString& errorText, bool& error)
{
    if (edMemberCode[member]->ReadOnly() || !ItemDataSet)
        return;
    m_lookup->SetLine(ItemDataSet);
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    // A refusal only sets the flag, and the connected lambda shows the message. For a taken code
    // the editor gets what the line now holds, which need not equal the typed text. A code that
    // was not taken empties the editor.
    switch (m_lookup->MemberCodeEntered(member, text, errorText)) {
    case VoucherAuxEntry::CheckItemLookup::Outcome::Cleared: return;
    case VoucherAuxEntry::CheckItemLookup::Outcome::Refused: error = true; return;
    case VoucherAuxEntry::CheckItemLookup::Outcome::Taken:
        value = ItemDataSet->FieldByName(QLatin1String(VoucherAuxEntry::CodeField(member))).Value();
        break;
    case VoucherAuxEntry::CheckItemLookup::Outcome::NotTaken: value = Variant::Null(); break;
    }
    edMemberCode[member]->SetEditValue(value);
}

void TFinVCheckEnterForm::PickSlot(int slot)
{
    // Slots count from 1 to 8 here; the check protects the array accesses with slot - 1.
    if (slot < 1 || slot > 8 || edDefRefCode[slot - 1]->ReadOnly())
        return;
    m_lookup->SetLine(ItemDataSet);
    // The class found by ArrangePanels tells the lookup which items the slot accepts; -1 means no
    // class was found.
    if (m_lookup->PickSlot(slot, m_slotClass[slot - 1]))
        LoadEditors();
}

void TFinVCheckEnterForm::SlotCodeEntered(int slot, Variant& value, QString& errorText, bool& error)
{
    if (slot < 1 || slot > 8 || !ItemDataSet)
        return;
    m_lookup->SetLine(ItemDataSet);
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    // A read-only slot is not turned away at the start, as a member is: its state goes to the
    // lookup as the last argument. The outcomes are handled as in MemberCodeEntered.
    switch (m_lookup->SlotCodeEntered(slot, m_slotClass[slot - 1], text, errorText,
                                      !edDefRefCode[slot - 1]->ReadOnly())) {
    case VoucherAuxEntry::CheckItemLookup::Outcome::Cleared: return;
    case VoucherAuxEntry::CheckItemLookup::Outcome::Refused: error = true; return;
    case VoucherAuxEntry::CheckItemLookup::Outcome::Taken:
        value = ItemDataSet->FieldByName(QStringLiteral("DefRef%1Code").arg(slot)).Value();
        break;
    case VoucherAuxEntry::CheckItemLookup::Outcome::NotTaken: value = Variant::Null(); break;
    }
    edDefRefCode[slot - 1]->SetEditValue(value);
}

// ------------------------------------------------- quantity, price, amounts

namespace {

int QtyDecimals()
{
    return QXDllExport::SysDecimal.Quantities;
}

int LineDecimals(const ClientDataSet& line)
{
    // A missing or null DeciDigit falls back to the base currency's decimals, while a stored 0 is
    // used as 0 decimals.
    const Field* f = line.FindField(QStringLiteral("DeciDigit"));
    return f && !f->IsNull() ? f->AsInteger() : QXDllExport::SysValues.CurDigit;
}

void Put(ClientDataSet& line, const char* field, const Decimal& value)
{
    line.FieldByName(QLatin1String(field)).SetValue(value.ToVariant());
}

// Keeps "no value" as null in the line instead of a zero, in line with the clearing done by
// RecalcLineAmounts.
void PutOrClear(ClientDataSet& line, const char* field, const Decimal& value)
{
    if (value.IsZero())
        line.FieldByName(QLatin1String(field)).Clear();
    else
        Put(line, field, value);
}

Decimal Abs(const Decimal& d)
{
    return d.Sign() < 0 ? -d : d;
}

} // namespace

// Quantity and price: one engine. A typed quantity must have the side of
// the line's amount, a price is never negative; then the other one follows
// from the foreign amount (price to 6 decimals, quantity to QUANTITIES), or
// the foreign amount from both.
void TFinVCheckEnterForm::QtyOrPriceEntered(bool quantity, Variant& value, QString& errorText, bool& error)
{
    ClientDataSet& line = *ItemDataSet;
    const std::optional<Decimal> typed = Typed(value);
    // The check comes before EnsureLineEdit, so a refused value changes neither the line's fields
    // nor its state.
    errorText = quantity ? VoucherAuxEntry::QtyRefusal(value, line) : VoucherAuxEntry::PriceRefusal(value);
    if (!errorText.isEmpty()) {
        error = true;
        return;
    }
    const char* own = quantity ? "Qty" : "Price";
    const char* other = quantity ? "Price" : "Qty";
    EnsureLineEdit();
    // An empty entry clears its own field and counts as zero below. Both calculations then drop
    // out, so the other field and the amount stay as they are.
    const Decimal v = typed.value_or(Decimal());
    if (typed)
        Put(line, own, v);
    else
        line.FieldByName(QLatin1String(own)).Clear();
    const Decimal total = Num(line, "ItTotalFC");
    const Decimal otherValue = Num(line, other);
    // An existing foreign amount wins and the other field adapts: with 100 and a typed quantity of
    // 8 the price becomes 12.5, whatever it was before. Only without an amount are both
    // multiplied: quantity 8 at price 12.5 gives 100, rounded to the line's decimals. The zero
    // tests also keep the division from a zero divisor.
    if (!total.IsZero() && !v.IsZero())
        Put(line, other, Decimal::Divide(total, v, quantity ? 6 : QtyDecimals()));
    else if (!otherValue.IsZero() && !v.IsZero())
        Put(line, "ItTotalFC", (v * otherValue).Round(LineDecimals(line)));
}

// This and PriceEntered exist to give WireUnbound handlers of the signature it expects.
void TFinVCheckEnterForm::QtyEntered(Variant& value, QString& errorText, bool& error)
{
    QtyOrPriceEntered(true, value, errorText, error);
}

void TFinVCheckEnterForm::PriceEntered(Variant& value, QString& errorText, bool& error)
{
    QtyOrPriceEntered(false, value, errorText, error);
}

void TFinVCheckEnterForm::ForeignAmountEntered(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    ClientDataSet& line = *ItemDataSet;
    // Empty and zero mean the same here: no foreign amount.
    const Decimal total = Typed(value).value_or(Decimal());
    EnsureLineEdit();
    if (total.IsZero()) {
        for (const char* f : {"ItTotalFC", "ItCreditFC", "ItDebitFC"})
            line.FieldByName(QLatin1String(f)).Clear();
        // In another currency the work must stop here. RecalcLineAmounts would find the base
        // amount without a foreign one and calculate the amount just cleared again from the rate.
        // In the base currency that refill goes ahead.
        if (Text(line, "ItCur") != QXDllExport::SysValues.SysCur)
            return;
    } else {
        Put(line, "ItTotalFC", total);
        const Decimal qty = Num(line, "Qty");
        const Decimal price = Num(line, "Price");
        // A known quantity takes precedence and the price follows. The price carries no sign: -100
        // with quantity 8 gives 12.5, and RecalcLineAmounts then turns the quantity into -8. A
        // quantity derived from the price takes the amount's sign directly, so -100 at 12.5 gives
        // -8.
        if (!qty.IsZero())
            PutOrClear(line, "Price", Abs(Decimal::Divide(total, qty, 6)));
        else if (!price.IsZero())
            PutOrClear(line, "Qty", Decimal::Divide(total, price, QtyDecimals()));
    }
    RecalcLineAmounts();
}

void TFinVCheckEnterForm::RateEntered(Variant& value, QString& errorText, bool& error)
{
    const std::optional<Decimal> typed = Typed(value);
    errorText = VoucherAuxEntry::RateRefusal(value);
    if (!errorText.isEmpty()) {
        error = true;
        return;
    }
    EnsureLineEdit();
    // An emptied rate is stored as 1, because a zero or missing rate would make RecalcLineAmounts
    // skip the conversion between the two currencies.
    Put(*ItemDataSet, "ExchRate", typed.value_or(Decimal::FromInteger(1)));
}

// Brings the line's amounts into agreement after a change: first base against foreign amount, then
// the signs of quantity and price, then the foreign debit or credit, and last the clearing of zero
// fields. Later steps read what earlier ones wrote, so the order matters.
void TFinVCheckEnterForm::RecalcLineAmounts()
{
    ClientDataSet& line = *ItemDataSet;
    EnsureLineEdit();
    const Decimal rate = Num(line, "ExchRate");
    const int base = QXDllExport::SysValues.CurDigit;
    const int digits = LineDecimals(line);
    Decimal total = Num(line, "ItTotalFC");
    const Decimal debit = Num(line, "ItDebit");
    const Decimal credit = Num(line, "ItCredit");
    // The side that already has a base amount is kept, with debit tested first. A foreign amount
    // drives the base amount: 100 at rate 7.1 gives 710. Without one the calculation runs
    // backwards, and 710 at 7.1 gives 100.
    if (!debit.IsZero() && !rate.IsZero()) {
        if (!total.IsZero())
            Put(line, "ItDebit", (total * rate).Round(base));
        else
            Put(line, "ItTotalFC", Decimal::Divide(debit, rate, digits));
    } else if (!credit.IsZero() && !rate.IsZero()) {
        if (!total.IsZero())
            Put(line, "ItCredit", (total * rate).Round(base));
        else
            Put(line, "ItTotalFC", Decimal::Divide(credit, rate, digits));
    } else if (!total.IsZero() && !rate.IsZero()) {
        // Neither side has an amount yet, so the account's own side decides: "D" goes to debit,
        // anything else to credit.
        Put(line, Text(line, "AcctDC") == QStringLiteral("D") ? "ItDebit" : "ItCredit", (total * rate).Round(base));
    }
    // Read again, because the branches above may just have calculated it.
    total = Num(line, "ItTotalFC");
    // The quantity follows the sign of the amount: with an amount of -100, a quantity of 8 becomes
    // -8. With no amount its sign is left alone.
    const Decimal qty = Num(line, "Qty");
    if (qty.IsZero())
        line.FieldByName(QStringLiteral("Qty")).Clear();
    else if ((total.Sign() > 0 && qty.Sign() < 0) || (total.Sign() < 0 && qty.Sign() > 0))
        Put(line, "Qty", -qty);
    // The sign is carried by amount and quantity, so a negative price is turned positive.
    const Decimal price = Num(line, "Price");
    if (price.IsZero())
        line.FieldByName(QStringLiteral("Price")).Clear();
    else if (price.Sign() < 0)
        Put(line, "Price", -price);
    if (!total.IsZero()) {
        // The foreign amount goes to the side that holds the base amount, with credit as the
        // fallback when there is no debit.
        Put(line, !Num(line, "ItDebit").IsZero() ? "ItDebitFC" : "ItCreditFC", total);
    } else {
        for (const char* f : {"ItTotalFC", "ItDebitFC", "ItCreditFC"})
            line.FieldByName(QLatin1String(f)).Clear();
    }
    // Done last, because rounding can leave a base amount of zero: 0.04 at rate 0.1 is 0.004, or
    // 0.00 with two decimals. The foreign amount on that side is then removed as well, so a side
    // is either filled or empty.
    if (Num(line, "ItDebit").IsZero()) {
        line.FieldByName(QStringLiteral("ItDebit")).Clear();
        line.FieldByName(QStringLiteral("ItDebitFC")).Clear();
    }
    if (Num(line, "ItCredit").IsZero()) {
        line.FieldByName(QStringLiteral("ItCredit")).Clear();
        line.FieldByName(QStringLiteral("ItCreditFC")).Clear();
    }
}

// ------------------------------------------------------------------ buttons

void TFinVCheckEnterForm::AddPayMethod()
{
    // The dialog has this form as its parent, but the unique_ptr deletes it on leaving; otherwise
    // a dialog would stay with the form for each click.
    std::unique_ptr<TDefPayMethodForm> dialog(TQXCustomForm::Create<TDefPayMethodForm>(this));
    if (dialog->exec() != QDialog::Accepted)
        return;
    if (QXDllExport::ListData) {
        // Closing and opening reads the list again, so that the newly added method is known to the
        // editor before its key is set below.
        try {
            ClientDataSet& methods = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_PayMethod"));
            methods.Close();
            methods.Open();
        } catch (const platform::Error&) {
            // No method list in the session: nothing to read again.
        }
    }
    // The list is refreshed in any case, but the new method goes into the line only if the user
    // may change the payment method there.
    if (!edPayMethod->ReadOnly() && ItemDataSet) {
        EnsureLineEdit();
        ItemDataSet->FieldByName(QStringLiteral("PayMethod")).SetValue(dialog->ResultValue);
    }
}

void TFinVCheckEnterForm::btnOkClick()
{
    // Posting is done before accepting: if Post throws, accept is not reached and the form stays
    // open with the entries. A line in browse state has nothing to post.
    if (ItemDataSet && (ItemDataSet->State() == platform::dsEdit || ItemDataSet->State() == platform::dsInsert))
        ItemDataSet->Post();
    accept();
}

void TFinVCheckEnterForm::btnCancelClick()
{
    reject();
}

void TFinVCheckEnterForm::reject()
{
    // The caller cancels the line's pending changes.
    TQXCustomForm::reject();
}
