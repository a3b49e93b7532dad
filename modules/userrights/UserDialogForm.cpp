/*
 * Edits one system user: the dialog loads the record named by EditUserID when shown, and
 * SaveUser() checks it and sends it to the server. Values travel between editors and m_user
 * through ReadRecord() and WriteRecord(). Methods that change fields directly call WriteRecord()
 * first where a later ReadRecord() would otherwise overwrite typed text. m_reading marks filling
 * from the record, so change handlers do not write back, and m_browse blocks the editing commands.
 * Look-up lists must be open before ReadRecord(), since combos select by key. The employee,
 * account and access dialogs are created on first use and kept.
 */
#include "modules/userrights/UserDialogForm.h"

#include "modules/userrights/DialogButtons.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/core/ErrorText.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "modules/userrights/DialogRun.h"
#include "modules/userrights/NewPasswordForm.h"
#include "modules/userrights/UserDocForm.h"
#include "modules/userrights/UserListForm.h"
#include "platform/core/Currency.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QUuid>

using platform::ClientDataSet;
using platform::Currency;
using platform::Variant;

namespace {

using platform::sql::QuotedLiteral;
using platform::MessageOf;

// The eight masked spaces the password box shows, whatever is stored.
const QString MaskedPassword = QStringLiteral("        ");

// Text fields: an empty text is stored as NULL; a value is only assigned
// when it differs, so an unchanged record sends no change.
void SetText(platform::Field& f, const QString& text)
{
    // NULL and an empty string count as the same here, so a field that already holds either one is
    // left untouched.
    if (text.isEmpty()) {
        if (!f.IsNull() && !f.AsString().isEmpty())
            f.Clear();
        return;
    }
    if (f.IsNull() || f.AsString() != text)
        f.SetAsString(text);
}

void SetFlag(platform::Field& f, bool on)
{
    // NULL differs from false: an unticked box still turns a NULL field into a stored false.
    if (f.IsNull() || f.AsBoolean() != on)
        f.SetAsBoolean(on);
}

void SetNumber(platform::Field& f, int value)
{
    // As with the flags, a NULL field is written even when the value is 0.
    if (f.IsNull() || f.AsInteger() != value)
        f.SetAsInteger(value);
}

Currency AmountOf(const QString& text)
{
    // Thousands commas are dropped, so "1,250.50" is read as 1250.50, and a blank text means zero.
    // The error quotes the text as typed, commas included.
    QString t = text.trimmed();
    t.remove(u',');
    if (t.isEmpty())
        return Currency();
    if (const std::optional<Currency> c = Currency::FromString(t))
        return *c;
    throw platform::DataError(QStringLiteral("金额“%1”无效。").arg(text.trimmed()));
}

void SetAmount(platform::Field& f, Currency value)
{
    // An empty amount box arrives here as zero, so a NULL amount becomes 0 on the first write.
    if (f.IsNull() || f.AsCurrency() != value)
        f.SetAsCurrency(value);
}

QString AmountText(const platform::Field& f, int digits)
{
    // Zero is shown as an empty box, which AmountOf() reads back as zero. With two digits 1250.5
    // becomes "1250.50", without thousands commas.
    if (f.IsNull() || f.AsCurrency() == Currency())
        return QString();
    return QString::number(f.AsCurrency().ToDouble(), 'f', digits);
}

} // namespace

TSmUserMForm::TSmUserMForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("SmUserMForm"));
    setWindowTitle(QStringLiteral("定义"));
    resize(600, 470);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 系统使用者：维护"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    layout->addWidget(title);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcData"));
    auto* general = new QWidget(m_pages);
    general->setObjectName(QStringLiteral("tsGeneral"));
    auto* control = new QWidget(m_pages);
    control->setObjectName(QStringLiteral("tsControl"));
    m_pages->addTab(general, QStringLiteral("常规"));
    m_pages->addTab(control, QStringLiteral("控制参数"));
    layout->addWidget(m_pages, 1);
    // The pages name their widgets while they are built; the look-ups by name used below and in
    // the other methods depend on that.
    BuildGeneralPage(general);
    BuildControlPage(control);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const auto& [text, name] : {std::pair{"保存", "btnSave"}, std::pair{"关闭", "btnClose"}})
        DialogButtons::Add(this, buttons, QString::fromUtf8(text), name);
    layout->addLayout(buttons);
    connect(Button("btnSave"), &QToolButton::clicked, this, [this] {
        ListFormBars::Run(this, [this] {
            // The dialog closes only on a true result. When SaveUser() returns false or throws, it
            // stays open with the typed values.
            if (SaveUser())
                accept();
        });
    });
    connect(Button("btnClose"), &QToolButton::clicked, this, &QDialog::reject);

    m_user = CreateClientDataSet(QStringLiteral("cdsUser"));
    m_user->SetProviderName(QStringLiteral("QX_SysUser"));
    m_groups = CreateClientDataSet(QStringLiteral("cdsGroups"));
    m_groups->SetProviderName(QStringLiteral("QX_SysUserGroup"));
    m_docs = CreateClientDataSet(QStringLiteral("cdsUserDocs"));
    m_docs->SetProviderName(QStringLiteral("QX_SysUserDoc"));
    m_defValues = CreateClientDataSet(QStringLiteral("cdsDefValues"));
    m_defValues->SetProviderName(QStringLiteral("QX_SysDefValues"));
    for (ClientDataSet* ds : {m_user, m_groups, m_docs, m_defValues})
        ds->SetRemoteServer(QXDllExport::ShellConnection);
}

TSmUserMForm::~TSmUserMForm()
{
    // The three dialogs stay null until first used, and deleting null does nothing. Deleting a Qt
    // child also takes it out of its parent's list, so the base destructor does not delete it
    // again.
    delete m_access;
    delete m_employees;
    delete m_accounts;
}

QLineEdit* TSmUserMForm::Edit(const char* name) const
{
    // The search goes through all nested children and gives null for an unknown name. Callers use
    // the result unchecked, so a renamed widget must be renamed in the look-ups too.
    return findChild<QLineEdit*>(QLatin1String(name));
}

QCheckBox* TSmUserMForm::Check(const char* name) const
{
    return findChild<QCheckBox*>(QLatin1String(name));
}

QComboBox* TSmUserMForm::Combo(const char* name) const
{
    return findChild<QComboBox*>(QLatin1String(name));
}

QToolButton* TSmUserMForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

void TSmUserMForm::BuildGeneralPage(QWidget* page)
{
    // The grid has four columns, label and editor twice; wide editors span columns 1 to 3.
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(8);
    const auto label = [&](int row, int column, const char* text) {
        grid->addWidget(new QLabel(QString::fromUtf8(text), page), row, column);
    };
    const auto edit = [&](const char* name, int maxLength) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QLatin1String(name));
        // A maxLength of 0 keeps Qt's own default limit.
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    const auto button = [&](const char* name, const char* text, const char* hint) {
        auto* b = new QToolButton(page);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        return b;
    };
    const auto combo = [&](const char* name) {
        auto* c = new QComboBox(page);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    const auto check = [&](const char* name, const char* text) {
        auto* c = new QCheckBox(QString::fromUtf8(text), page);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    const auto withButtons = [&](QWidget* main, std::initializer_list<QWidget*> extra) {
        // The box has no parent yet; it gets one when the caller passes it to addLayout().
        auto* box = new QHBoxLayout;
        box->setSpacing(2);
        box->addWidget(main, 1);
        for (QWidget* w : extra)
            box->addWidget(w);
        return box;
    };

    int row = 0;
    label(row, 0, "用户名称");
    grid->addWidget(edit("edUserName", 50), row, 1);
    label(row, 2, "权限码");
    grid->addWidget(edit("edRightNum", 50), row, 3);
    ++row;
    label(row, 0, "密码");
    QLineEdit* password = edit("edPassword", 0);
    password->setEchoMode(QLineEdit::Password);
    // This box is display only and WriteRecord() never reads it. A new password comes in through
    // ChangePassword().
    password->setReadOnly(true);
    password->setText(MaskedPassword);
    QToolButton* change = button("btnPassword", "…", "修改用户密码");
    grid->addLayout(withButtons(password, {change}), row, 1);
    label(row, 2, "功能权限组");
    grid->addWidget(combo("cbUserGroup"), row, 3);
    ++row;
    grid->addWidget(check("ckManager", "超级管理用户"), row, 1);
    auto* flags = new QHBoxLayout;
    flags->addWidget(check("ckLock", "锁定"));
    flags->addWidget(check("ckStop", "停用"));
    flags->addStretch(1);
    grid->addLayout(flags, row, 3);
    ++row;
    // The number is captured by value in both click handlers and later picks the field: 1 stands
    // for UserDocID, 2 for UserDocID2.
    for (int which : {1, 2}) {
        label(row, 0, which == 1 ? "凭证访问控制1" : "凭证访问控制2");
        QComboBox* docs = combo(which == 1 ? "cbUserDoc1" : "cbUserDoc2");
        QToolButton* add = button(which == 1 ? "btnNewDoc1" : "btnNewDoc2", "新建", "新建凭证访问控制");
        QToolButton* modify = button(which == 1 ? "btnEditDoc1" : "btnEditDoc2", "编辑", "编辑凭证访问控制");
        grid->addLayout(withButtons(docs, {add, modify}), row, 1, 1, 3);
        connect(add, &QToolButton::clicked, this, [this, which] { ListFormBars::Run(this, [this, which] { NewAccess(which); }); });
        connect(modify, &QToolButton::clicked, this,
                [this, which] { ListFormBars::Run(this, [this, which] { EditAccess(which); }); });
        ++row;
    }
    label(row, 0, "职员");
    QLineEdit* empCode = edit("edEmpCode", 30);
    QToolButton* pick = button("btnEmployee", "…", "选择职员");
    grid->addLayout(withButtons(empCode, {pick}), row, 1);
    QLineEdit* empName = edit("edEmpName", 50);
    // The name comes from the chosen employee through ApplyEmployee(), so it can be neither typed
    // nor focused.
    empName->setReadOnly(true);
    empName->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(empName, row, 2, 1, 2);
    ++row;
    label(row, 0, "联系电话");
    grid->addWidget(edit("edPhone", 50), row, 1);
    label(row, 2, "传真");
    grid->addWidget(edit("edFax", 50), row, 3);
    ++row;
    label(row, 0, "电子邮件");
    grid->addWidget(edit("edEmail", 100), row, 1, 1, 3);
    ++row;
    label(row, 0, "备注");
    grid->addWidget(edit("edRemark", 200), row, 1, 1, 3);
    ++row;
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    connect(change, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { ChangePassword(); }); });
    connect(pick, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { PickEmployee(); }); });
    connect(empCode, &QLineEdit::editingFinished, this, [this, empCode] {
        // editingFinished also fires when focus merely leaves the box. Comparing with the stored
        // code keeps an unchanged code from starting another look-up, which would overwrite name,
        // phone and mail.
        if (m_reading || m_browse || !m_user->Active())
            return;
        if (empCode->text().trimmed() == m_user->FieldByName(QStringLiteral("EmpCode")).AsString())
            return;
        ListFormBars::Run(this, [this, empCode] { EmployeeCodeEntered(empCode->text().trimmed()); });
    });
}

void TSmUserMForm::BuildControlPage(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    const auto check = [&](int row, int column, const char* name, const char* text) {
        auto* c = new QCheckBox(QString::fromUtf8(text), page);
        c->setObjectName(QLatin1String(name));
        grid->addWidget(c, row, column, 1, column == 0 ? 2 : 1);
        return c;
    };
    const auto amount = [&](int row, const char* name, const char* text) {
        grid->addWidget(new QLabel(QString::fromUtf8(text), page), row, 0);
        auto* e = new QLineEdit(page);
        e->setObjectName(QLatin1String(name));
        e->setAlignment(Qt::AlignRight);
        // Digits and commas with at most one decimal point are accepted, and so is an empty box.
        // "1,250.5" passes; "-5" and "1.2.3" cannot be typed.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9,]*(\\.[0-9]*)?$")), e));
        grid->addWidget(e, row, 1);
        return e;
    };
    check(0, 0, "ckModifyLimit", "禁止修改/删除他人填制凭证");
    check(1, 0, "ckCostShowLimit", "禁止显示存货成本列");
    check(2, 0, "ckPriceShowLimit", "禁止显示存货价格列");
    QCheckBox* total = check(3, 0, "ckCtrDocTotal", "凭证总金额审核限制");
    amount(4, "edMaxDocTotal", "限制凭证最大总金额");
    amount(5, "edMaxDisc", "限制凭证最大折扣金额");
    check(6, 0, "ckCtrQty", "凭证数量限制");
    check(7, 0, "ckCtrCredit", "客户信用限制");
    check(8, 0, "ckCtrPrice", "购销价格限制");
    grid->addWidget(new QLabel(QStringLiteral("限制访问科目代码"), page), 9, 0);
    auto* codes = new QLineEdit(page);
    codes->setObjectName(QStringLiteral("edAccountingCaption"));
    codes->setMaxLength(1000);
    auto* pick = new QToolButton(page);
    pick->setObjectName(QStringLiteral("btnAccounting"));
    pick->setText(QStringLiteral("…"));
    pick->setToolTip(QStringLiteral("选择科目"));
    auto* box = new QHBoxLayout;
    box->setSpacing(2);
    box->addWidget(codes, 1);
    box->addWidget(pick);
    grid->addLayout(box, 9, 1, 1, 2);
    auto* hint = new QLabel(QStringLiteral("提示：限制访问多个科目时科目代码之间使用';'分割。"), page);
    hint->setObjectName(QStringLiteral("lbAccountingHint"));
    grid->addWidget(hint, 10, 1, 1, 2);
    grid->setRowStretch(11, 1);
    grid->setColumnStretch(2, 1);
    // toggled also fires when ReadRecord() sets the box. Without the m_reading test, loading a
    // record could clear the limit amount and put the record into edit state.
    connect(total, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_reading)
            ListFormBars::Run(this, [this, on] { SetCtrDocTotal(on); });
    });
    connect(pick, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { PickAccount(); }); });
}

void TSmUserMForm::SetBrowseMode(bool on)
{
    // m_browse is the flag the commands test themselves, so they do nothing in browse mode even
    // when called from code.
    m_browse = on;
    SetEditMode(on ? emBrowse : emEdit);
    UpdateEditors();
}

bool TSmUserMForm::IsReserved() const
{
    // Without an open record the answer is false, so UpdateEditors() can run before anything is
    // loaded.
    return m_user->Active() && !m_user->IsEmpty() &&
           TSMUserForm::IsReservedUser(m_user->FieldByName(QStringLiteral("UserID")).AsString());
}

void TSmUserMForm::UpdateEditors()
{
    // General rules come first and narrower ones after them: the reserved user and the total limit
    // override what the loops have just set. Moving the loops to the end would undo those
    // exceptions.
    const bool editable = Editable();
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        // These two boxes stay read-only in edit mode as well.
        if (e == Edit("edPassword") || e == Edit("edEmpName"))
            continue;
        e->setReadOnly(!editable);
    }
    for (QCheckBox* c : findChildren<QCheckBox*>())
        c->setEnabled(editable);
    for (QComboBox* c : findChildren<QComboBox*>())
        c->setEnabled(editable);
    // The reserved user keeps his manager flag and group.
    const bool reserved = IsReserved();
    Check("ckManager")->setEnabled(editable && !reserved);
    Combo("cbUserGroup")->setEnabled(editable && !reserved);
    // The amount can be typed only while its check box is ticked. The window colour marks the
    // locked box, since read-only alone need not change how it looks.
    const bool total = Check("ckCtrDocTotal")->isChecked();
    Edit("edMaxDocTotal")->setReadOnly(!(editable && total));
    QPalette palette = Edit("edMaxDocTotal")->palette();
    palette.setColor(QPalette::Base, editable && total ? this->palette().color(QPalette::Base)
                                                       : this->palette().color(QPalette::Window));
    Edit("edMaxDocTotal")->setPalette(palette);
    for (const char* name : {"btnPassword", "btnNewDoc1", "btnNewDoc2", "btnEditDoc1", "btnEditDoc2", "btnEmployee",
                             "btnAccounting"})
        Button(name)->setVisible(editable);
    Button("btnSave")->setEnabled(editable);
}

void TSmUserMForm::FillCombo(QComboBox* combo, ClientDataSet& list, const char* key, const char* text)
{
    // The selected key is saved before clear() loses it and is looked up again at the end. If that
    // key is no longer in the list, findData() gives -1 and nothing is selected.
    const QVariant current = combo->currentData();
    combo->clear();
    if (combo == Combo("cbUserDoc2"))
        combo->addItem(QString(), 0);   // no second definition
    for (list.First(); !list.Eof(); list.Next())
        combo->addItem(list.FieldByName(QLatin1String(text)).AsString(), list.FieldByName(QLatin1String(key)).AsInteger());
    combo->setCurrentIndex(combo->findData(current));
}

void TSmUserMForm::OpenLookups()
{
    const auto open = [](ClientDataSet* ds, const QString& order) {
        // The data sets are closed first, so each call fetches the lists again, including
        // definitions saved a moment ago.
        ds->Close();
        ds->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY ") + order);
        ds->Open();
    };
    open(m_groups, QStringLiteral("UserGroup"));
    open(m_docs, QStringLiteral("UserDocID"));
    open(m_defValues, QStringLiteral("DefValues"));
    // The old value is kept rather than assuming false, so a call made during another read does
    // not end that read's protection.
    const bool reading = std::exchange(m_reading, true);
    FillCombo(Combo("cbUserGroup"), *m_groups, "UserGroup", "UGDesc");
    // Both definition combos are filled from the same data set. FillCombo() starts at First(), so
    // the second pass works although the first one left the cursor at the end.
    FillCombo(Combo("cbUserDoc1"), *m_docs, "UserDocID", "UDDesc");
    FillCombo(Combo("cbUserDoc2"), *m_docs, "UserDocID", "UDDesc");
    m_reading = reading;
}

void TSmUserMForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    // Loading happens at show time, so EditUserID and the browse mode should be set before the
    // dialog runs.
    ListFormBars::Run(this, [this] { LoadUser(); });
    // Focus is set again here because LoadUser() may have stopped before its own last line.
    Edit("edUserName")->setFocus();
}

void TSmUserMForm::LoadUser()
{
    QXDllExport::WaitScope wait;
    m_pages->setCurrentIndex(0);
    // An id left from an earlier save must not look like the result of this run.
    m_savedID.clear();
    OpenLookups();
    m_user->Close();
    // The reserved user is found in either spelling of its id.
    m_user->SetCommandText(TSMUserForm::IsReservedUser(EditUserID)
                               ? QStringLiteral("WHERE UserID IN ('cc2f56e1-f4fd-4389-95b5-b9268d4286b2', "
                                                "'{CC2F56E1-F4FD-4389-95B5-B9268D4286B2}')")
                               : QStringLiteral("WHERE UserID = ") + QuotedLiteral(EditUserID));
    m_user->Open();
    // A blank id and an id without a record both start a new user.
    if (EditUserID.trimmed().isEmpty() || m_user->IsEmpty()) {
        m_user->Append();
        // The new id is made on the client, in upper case with braces, so SaveUser() knows it
        // before the server has seen the record.
        m_user->FieldByName(QStringLiteral("UserID")).SetAsString(QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
        // The flags start as explicit false instead of NULL.
        for (const char* flag : {"Manager", "Lock", "Stop", "ModifyLimit", "CostShowLimit", "PriceShowLimit", "CtrQty",
                                 "CtrPrice", "CtrCredit", "CtrDocTotal"})
            m_user->FieldByName(QLatin1String(flag)).SetAsBoolean(false);
        // New users start with definition 1, the one EditAccess() refuses to open.
        m_user->FieldByName(QStringLiteral("UserDocID")).SetAsInteger(1);
        m_user->FieldByName(QStringLiteral("DefValues")).SetAsInteger(1);
    }
    ReadRecord();
    Edit("edUserName")->setFocus();
}

void TSmUserMForm::ReadRecord()
{
    // While this flag is set, ticking or clearing ckCtrDocTotal below does not run
    // SetCtrDocTotal(), which would change the record that is being read.
    const bool reading = std::exchange(m_reading, true);
    const auto text = [this](const char* field) { return m_user->FieldByName(QLatin1String(field)).AsString(); };
    const auto flag = [this](const char* field) {
        const platform::Field& f = m_user->FieldByName(QLatin1String(field));
        return !f.IsNull() && f.AsBoolean();
    };
    const auto select = [this](QComboBox* combo, const char* field) {
        const platform::Field& f = m_user->FieldByName(QLatin1String(field));
        // A NULL field selects nothing. A key missing from the list also ends at -1 through
        // findData().
        combo->setCurrentIndex(f.IsNull() ? -1 : combo->findData(f.AsInteger()));
    };
    Edit("edUserName")->setText(text("UserName"));
    Edit("edRightNum")->setText(text("RightNUM"));
    Edit("edPassword")->setText(MaskedPassword);
    Edit("edEmpCode")->setText(text("EmpCode"));
    Edit("edEmpName")->setText(text("EmpName"));
    Edit("edPhone")->setText(text("Phone"));
    Edit("edFax")->setText(text("Fax"));
    Edit("edEmail")->setText(text("Email"));
    Edit("edRemark")->setText(text("Remark"));
    Edit("edAccountingCaption")->setText(text("AccountingCaption"));
    // Without a positive system setting, amounts are shown with two decimals.
    const int digits = QXDllExport::SysValues.CurDigit > 0 ? QXDllExport::SysValues.CurDigit : 2;
    Edit("edMaxDocTotal")->setText(AmountText(m_user->FieldByName(QStringLiteral("MaxDocTotal")), digits));
    Edit("edMaxDisc")->setText(AmountText(m_user->FieldByName(QStringLiteral("MaxDisc")), digits));
    select(Combo("cbUserGroup"), "UserGroup");
    select(Combo("cbUserDoc1"), "UserDocID");
    select(Combo("cbUserDoc2"), "UserDocID2");
    for (const auto& [box, field] :
         {std::pair{"ckManager", "Manager"}, std::pair{"ckLock", "Lock"}, std::pair{"ckStop", "Stop"},
          std::pair{"ckModifyLimit", "ModifyLimit"}, std::pair{"ckCostShowLimit", "CostShowLimit"},
          std::pair{"ckPriceShowLimit", "PriceShowLimit"}, std::pair{"ckCtrDocTotal", "CtrDocTotal"},
          std::pair{"ckCtrQty", "CtrQty"}, std::pair{"ckCtrCredit", "CtrCredit"}, std::pair{"ckCtrPrice", "CtrPrice"}})
        Check(box)->setChecked(flag(field));
    m_reading = reading;
    // This comes last because the state of the amount box depends on the check box filled just
    // above.
    UpdateEditors();
}

void TSmUserMForm::EditRecord()
{
    // Only a record at rest is switched to edit. One already being edited or newly appended stays
    // in its state, so callers may repeat this before each assignment.
    if (m_user->State() == platform::dsBrowse)
        m_user->Edit();
}

void TSmUserMForm::WriteRecord()
{
    if (!m_user->Active() || m_browse)
        return;
    // Fields are assigned only when they differ, and nothing is posted here. The employee fields
    // are left out because ApplyEmployee() and EmployeeCodeEntered() set them.
    EditRecord();
    const auto field = [this](const char* name) -> platform::Field& { return m_user->FieldByName(QLatin1String(name)); };
    SetText(field("UserName"), Edit("edUserName")->text().trimmed());
    SetText(field("RightNUM"), Edit("edRightNum")->text().trimmed());
    SetText(field("Phone"), Edit("edPhone")->text().trimmed());
    SetText(field("Fax"), Edit("edFax")->text().trimmed());
    SetText(field("Email"), Edit("edEmail")->text().trimmed());
    // The remark is the one text stored without trimming.
    SetText(field("Remark"), Edit("edRemark")->text());
    SetText(field("AccountingCaption"), Edit("edAccountingCaption")->text().trimmed());
    // An invalid amount throws at this point. The texts above are then already in the record but
    // not yet posted.
    SetAmount(field("MaxDocTotal"), AmountOf(Edit("edMaxDocTotal")->text()));
    SetAmount(field("MaxDisc"), AmountOf(Edit("edMaxDisc")->text()));
    const auto combo = [&](const char* name, const char* target) {
        QComboBox* c = Combo(name);
        // With nothing selected only the group is cleared. A definition keeps its stored key: if
        // UserDocID is 7 and the list has no 7, the field remains 7 instead of being lost.
        if (c->currentIndex() < 0) {
            if (!field(target).IsNull() && qstrcmp(target, "UserGroup") == 0)
                field(target).Clear();
            return;
        }
        SetNumber(field(target), c->currentData().toInt());
    };
    // The disabled combo already stops the user; this check also keeps a value set from code out
    // of the reserved user's record.
    if (!IsReserved())
        combo("cbUserGroup", "UserGroup");
    combo("cbUserDoc1", "UserDocID");
    combo("cbUserDoc2", "UserDocID2");
    for (const auto& [box, name] :
         {std::pair{"ckLock", "Lock"}, std::pair{"ckStop", "Stop"}, std::pair{"ckModifyLimit", "ModifyLimit"},
          std::pair{"ckCostShowLimit", "CostShowLimit"}, std::pair{"ckPriceShowLimit", "PriceShowLimit"},
          std::pair{"ckCtrDocTotal", "CtrDocTotal"}, std::pair{"ckCtrQty", "CtrQty"},
          std::pair{"ckCtrCredit", "CtrCredit"}, std::pair{"ckCtrPrice", "CtrPrice"}})
        SetFlag(field(name), Check(box)->isChecked());
    if (!IsReserved())
        SetFlag(field("Manager"), Check("ckManager")->isChecked());
}

// Keeps the limit amount in step with its check box: clearing the box also drops the amount, so
// ticking it again starts from an empty field that SaveUser() insists on having filled.
void TSmUserMForm::SetCtrDocTotal(bool on)
{
    if (!m_user->Active() || m_browse)
        return;
    if (!on) {
        // The column holds no NULL: no limit is 0, shown empty.
        Edit("edMaxDocTotal")->clear();
        EditRecord();
        SetAmount(m_user->FieldByName(QStringLiteral("MaxDocTotal")), Currency());
    }
    EditRecord();
    SetFlag(m_user->FieldByName(QStringLiteral("CtrDocTotal")), on);
    UpdateEditors();
    // Page 1 is the control page; focus moves to the amount only while that page is in front.
    if (on && m_pages->currentIndex() == 1)
        Edit("edMaxDocTotal")->setFocus();
}

void TSmUserMForm::SetNewPassword(const QString& plain)
{
    // The stored form is made on the server, so without a connection the record is left untouched.
    // The result waits in the NewPassword field and is sent with the other changes by SaveUser().
    if (!QXDllExport::ShellConnection)
        throw platform::DataError(QStringLiteral("没有连接到应用服务器。"));
    const QString stored = QXDllExport::ShellConnection->Call(QStringLiteral("GetPassword"), {Variant(plain)}).ToString();
    EditRecord();
    // Empty clears the password; the server stores only this hash form.
    m_user->FieldByName(QStringLiteral("NewPassword")).SetAsString(stored);
}

void TSmUserMForm::ChangePassword()
{
    if (m_browse)
        return;
    TSmNewPasswordForm dialog(this);
    if (DialogRun::RunDialog(dialog) == QDialog::Accepted)
        SetNewPassword(dialog.NewPassword());
    // The box shows the same eight spaces after a change as after a cancel, so it gives away
    // neither the length nor whether anything was entered.
    Edit("edPassword")->setText(MaskedPassword);
    Edit("edPassword")->setFocus();
}

void TSmUserMForm::ApplyEmployee(ClientDataSet& employee)
{
    // ReadRecord() at the end refills all editors from the record. Text typed but not yet written
    // would be lost without this step.
    WriteRecord();
    const auto from = [&](const char* name) {
        // A column missing from the employee data and a NULL value both give an empty text, which
        // SetText() stores as NULL.
        const platform::Field* f = employee.FindField(QLatin1String(name));
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    EditRecord();
    m_user->FieldByName(QStringLiteral("EmpID")).SetAsInteger(employee.FieldByName(QStringLiteral("EmpID")).AsInteger());
    for (const char* name : {"EmpTitle", "EmpCode", "EmpName"})
        SetText(m_user->FieldByName(QLatin1String(name)), from(name));
    // The user name is replaced by the employee's name, whatever was typed before.
    SetText(m_user->FieldByName(QStringLiteral("UserName")), from("EmpName"));
    // The phone with its extension where the employee keeps them apart,
    // else the employee's whole number.
    QString phone = employee.FindField(QStringLiteral("BsPhone")) && !from("BsPhone").isEmpty() ? from("BsPhone") : from("BsAllPhone");
    // A number 1234 with extension 56 becomes "1234-56".
    if (!from("BsExt").isEmpty())
        phone += u'-' + from("BsExt");
    SetText(m_user->FieldByName(QStringLiteral("Phone")), phone);
    // Without a BsFax column the user's fax stays as it is; a column that is present but empty
    // clears it.
    if (employee.FindField(QStringLiteral("BsFax")))
        SetText(m_user->FieldByName(QStringLiteral("Fax")), from("BsFax"));
    SetText(m_user->FieldByName(QStringLiteral("Email")), from("BsEmail"));
    ReadRecord();
}

void TSmUserMForm::PickEmployee()
{
    if (m_browse)
        return;
    // The picker is created once and used again on later calls.
    if (!m_employees)
        m_employees = new TSelEmployeeForm(this);
    // Accepting the picker is not enough: its data set must also be open and hold a row to copy
    // from.
    if (DialogRun::RunDialog(*m_employees) == QDialog::Accepted && m_employees->cdsData->Active() && !m_employees->cdsData->IsEmpty())
        ApplyEmployee(*m_employees->cdsData);
}

void TSmUserMForm::EmployeeCodeEntered(const QString& code)
{
    // Removing the code detaches the employee: the id becomes 0 and the copied contact fields are
    // cleared, while the user name stays.
    if (code.isEmpty()) {
        WriteRecord();
        EditRecord();
        m_user->FieldByName(QStringLiteral("EmpID")).SetAsInteger(0);
        for (const char* name : {"EmpTitle", "EmpCode", "EmpName", "Phone", "Fax", "Email"})
            SetText(m_user->FieldByName(QLatin1String(name)), QString());
        ReadRecord();
        return;
    }
    ClientDataSet employee;
    employee.SetRemoteServer(QXDllExport::ShellConnection);
    employee.SetProviderName(QStringLiteral("QX_DMEmployee"));
    // The code is matched as a prefix and the lowest match wins: "10" with employees 1001 and 1002
    // takes 1001. ApplyEmployee() then puts the full code into the box.
    employee.SetCommandText(QStringLiteral("TOP 1 WHERE EmpCode Like '") + platform::sql::DoubledQuotes(code) +
                            QStringLiteral("%' ORDER BY EmpCode"));
    employee.Open();
    if (employee.IsEmpty()) {
        // The record still holds the old code, so leaving the box again with the same unknown text
        // repeats the look-up and the error.
        Edit("edEmpCode")->setFocus();
        throw platform::DataError(QStringLiteral("未找到指定职员号记录！"));
    }
    ApplyEmployee(employee);
}

void TSmUserMForm::AppendAccountCode(const QString& code)
{
    if (code.isEmpty())
        return;
    QLineEdit* codes = Edit("edAccountingCaption");
    // "1001" followed by "1002" gives "1001,1002"; PreviewAccountingLimit() accepts the comma as
    // well as the semicolon. A code picked twice is listed twice.
    codes->setText(codes->text().isEmpty() ? code : codes->text() + u',' + code);
    WriteRecord();
}

void TSmUserMForm::PickAccount()
{
    if (m_browse)
        return;
    if (!m_accounts) {
        m_accounts = new TSelAccountingForm(this);
        m_accounts->LeafOnly = false;
    }
    if (DialogRun::RunDialog(*m_accounts) == QDialog::Accepted && m_accounts->cdsData->Active() && !m_accounts->cdsData->IsEmpty())
        AppendAccountCode(m_accounts->cdsData->FieldByName(QStringLiteral("AcctCode")).AsString());
}

TDefUDocForm* TSmUserMForm::AccessDialog()
{
    // Editing and creating share this one dialog, so EditUserDocID has to be set before each run;
    // otherwise the previous call's id would still be in it.
    if (!m_access)
        m_access = new TDefUDocForm(this);
    return m_access;
}

void TSmUserMForm::EditAccess(int which)
{
    if (m_browse)
        return;
    // The id is read from the record below, so the current combo selection has to be written there
    // first. It also protects typed text from the later ReadRecord().
    WriteRecord();
    const char* field = which == 1 ? "UserDocID" : "UserDocID2";
    const int id = m_user->FieldByName(QLatin1String(field)).AsInteger();
    // With no definition chosen, as with the blank entry of the second combo (key 0), editing
    // turns into creating.
    if (id <= 0) {
        NewAccess(which);
        return;
    }
    // Definition 1 is refused with a message naming it. Locate() is needed because filling the
    // combos left the cursor at the end of the list.
    if (id == 1) {
        QString desc;
        if (m_docs->Locate(QStringLiteral("UserDocID"), Variant(1)))
            desc = m_docs->FieldByName(QStringLiteral("UDDesc")).AsString();
        QXUtils::ShowInformation(QStringLiteral("不可以编辑\"") + desc + QStringLiteral("\"选项。"));
        return;
    }
    TDefUDocForm* dialog = AccessDialog();
    dialog->EditUserDocID = id;
    if (DialogRun::RunDialog(*dialog) != QDialog::Accepted)
        return;
    // The description may have changed, so the lists are fetched again before the selections are
    // restored.
    OpenLookups();
    ReadRecord();
    Combo("cbUserDoc1")->setFocus();
}

void TSmUserMForm::NewAccess(int which)
{
    if (m_browse)
        return;
    WriteRecord();
    TDefUDocForm* dialog = AccessDialog();
    // -1 asks for a new definition, as opposed to the positive ids passed by EditAccess().
    dialog->EditUserDocID = -1;
    if (DialogRun::RunDialog(*dialog) != QDialog::Accepted)
        return;
    // The lists must be reloaded before ReadRecord(), or the combo would not find the new key. If
    // the dialog saved id 9, the reload adds 9, the field gets 9 and the combo selects it.
    OpenLookups();
    EditRecord();
    m_user->FieldByName(QLatin1String(which == 1 ? "UserDocID" : "UserDocID2")).SetAsInteger(dialog->SavedUserDocID());
    ReadRecord();
    Combo(which == 1 ? "cbUserDoc1" : "cbUserDoc2")->setFocus();
}

QString TSmUserMForm::PreviewAccountingLimit(const QString& caption)
{
    QStringList codes;
    // Commas become semicolons before the split, and blank parts are dropped: "1001, 1002;" yields
    // '1001' and '1002'.
    for (const QString& part : QString(caption).replace(u',', u';').split(u';'))
        if (!part.trimmed().isEmpty())
            codes.append(QuotedLiteral(part.trimmed()));
    // Stopping here avoids an empty "in ()", which is not valid SQL.
    if (codes.isEmpty())
        return QString();
    ClientDataSet accounts;
    accounts.SetRemoteServer(QXDllExport::ShellConnection);
    accounts.SetProviderName(QStringLiteral("QX_BMListAccounting"));
    accounts.SetCommandText(QStringLiteral("WHERE AcctCode in (") + codes.join(u',') + QStringLiteral(") ORDER BY LevelCode"));
    accounts.Open();
    QStringList parts;
    // Each account found excludes its level code and everything beginning with it: 01 and 0203
    // give LevelCode not like '01%' AND LevelCode not like '0203%'. Codes without an account add
    // nothing.
    for (accounts.First(); !accounts.Eof(); accounts.Next())
        parts.append(QStringLiteral("LevelCode not like ") +
                     QuotedLiteral(accounts.FieldByName(QStringLiteral("LevelCode")).AsString() + u'%'));
    return parts.join(QStringLiteral(" AND "));
}

bool TSmUserMForm::SaveUser()
{
    // In browse mode there is nothing to save, and true lets the caller close the dialog.
    if (m_browse)
        return true;
    if (!m_user->Active())
        return false;
    // Missing input is reported by a beep and the focus alone. The page is switched first so that
    // the field is visible when it gets the focus.
    const auto stop = [this](int page, QWidget* focus) {
        QApplication::beep();
        m_pages->setCurrentIndex(page);
        focus->setFocus();
        return false;
    };
    if (Edit("edUserName")->text().trimmed().isEmpty())
        return stop(0, Edit("edUserName"));
    if (Combo("cbUserGroup")->currentText().trimmed().isEmpty())
        return stop(0, Combo("cbUserGroup"));
    WriteRecord();
    // This test reads the record, so it has to follow WriteRecord(). Zero counts as missing,
    // because an empty box is stored as 0.
    if (Check("ckCtrDocTotal")->isChecked() &&
        m_user->FieldByName(QStringLiteral("MaxDocTotal")).AsCurrency() == Currency()) {
        m_pages->setCurrentIndex(1);
        Edit("edMaxDocTotal")->setFocus();
        throw platform::DataError(QStringLiteral("必须输入限制凭证最大总金额。"));
    }
    const QString userID = m_user->FieldByName(QStringLiteral("UserID")).AsString();
    const QString name = m_user->FieldByName(QStringLiteral("UserName")).AsString();
    const auto nameTaken = [&] {
        ClientDataSet same;
        same.SetRemoteServer(QXDllExport::ShellConnection);
        same.SetProviderName(QStringLiteral("QX_SysUser"));
        // The user's own id is excluded, so saving with an unchanged name does not clash with
        // itself.
        same.SetCommandText(QStringLiteral("WHERE UserID <> ") + QuotedLiteral(userID) + QStringLiteral(" AND UserName = ") +
                            QuotedLiteral(name));
        same.Open();
        return !same.IsEmpty();
    };
    // Checked before Post(), so a refused name leaves the record open for editing and nothing has
    // been sent.
    if (nameTaken()) {
        m_pages->setCurrentIndex(0);
        Edit("edUserName")->setFocus();
        throw platform::DataError(QStringLiteral("保存错误，系统已经存在此用户名称。"));
    }
    // A preview: the server composes the stored condition from the codes.
    const QString caption = m_user->FieldByName(QStringLiteral("AccountingCaption")).AsString();
    const QString limit = PreviewAccountingLimit(caption);
    platform::Field& limitField = m_user->FieldByName(QStringLiteral("AccountingLimit"));
    // Without codes the condition is cleared to NULL. Otherwise it is assigned only when it
    // differs, so an unchanged limit adds no change to the update.
    if (caption.isEmpty()) {
        if (!limitField.IsNull())
            limitField.Clear();
    } else if (limitField.IsNull() || limitField.AsString() != limit) {
        limitField.SetAsString(limit);
    }
    // The edit has to be posted before ApplyUpdatesChecked() so that it is among the changes to
    // send.
    m_user->Post();

    QXDllExport::BeginWait();
    try {
        QXDllExport::ServerTransaction transaction;
        QXDllExport::ApplyUpdatesChecked(*m_user, false);
        transaction.Commit();
        // The changes count as saved only after the commit. After a failure they stay pending, so
        // the user can correct the record and save again.
        m_user->MergeChangeLog();
        QXDllExport::EndWait();
    } catch (const std::exception& e) {
        const QString message = MessageOf(e);
        // The wait is ended before the further query and the warning box below.
        QXDllExport::EndWait(true);
        // The server refuses a name another user holds (compared as the
        // log-in compares it) with the name-clash text.
        bool duplicate = message == QStringLiteral("保存错误，系统已经存在此用户名称。");
        try {
            // The name may have been taken since the first check, so it is checked again. If this
            // query fails too, its error is dropped and the original message is shown.
            duplicate = duplicate || nameTaken();
        } catch (const std::exception&) {
        }
        // In design mode the original message is shown even for a name clash.
        QXUtils::ShowWarningInfo(duplicate && !QXDllExport::SysValues.DesignModule ? QStringLiteral("保存用户名称重复！")
                                                                                   : message);
        return false;
    }
    // Set only after a successful save. EditUserID follows, so showing the dialog again opens the
    // saved user instead of starting another new one.
    m_savedID = userID;
    EditUserID = userID;
    return true;
}
