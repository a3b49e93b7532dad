/*
 * Shows one address row in read-only boxes bound to cdsAddress. The constructor builds the data
 * set, the boxes and the buttons but loads nothing; each showing by the program runs FormShow,
 * which queries the row for the current AddressID. The caller therefore sets AddressID first and
 * can reuse the form for another address. The three telephones share one box, and ShowPhone
 * rebinds it to the chosen field.
 */
#include "documents/dialogs/AddressForm.h"

#include "controls/widgets/QXCtrls.h"
#include "documents/dialogs/DialogParts.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Binds before the data set is open, so the box fills once FormShow opens it. The parent widget
// owns the editor.
platform::ui::TextEdit* Shown(QWidget* parent, platform::ClientDataSet* ds, const char* field, const QString& name)
{
    auto* e = new platform::ui::TextEdit(parent);
    e->setObjectName(name);
    e->SetDataBinding(ds, QLatin1String(field));
    e->SetReadOnly(true);
    return e;
}

} // namespace

TAddressForm::TAddressForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("AddressForm"));
    setWindowTitle(QStringLiteral("查阅"));
    cdsAddress = CreateClientDataSet(QStringLiteral("cdsAddress"));
    cdsAddress->SetProviderName(QStringLiteral("QX_DMAddress"));
    cdsAddress->SetRemoteServer(QXDllExport::AppServer);

    auto* layout = new QVBoxLayout(this);
    lbTitle = DialogParts::TitleLabel(this, layout, QStringLiteral(" 地址：详情"));

    auto* grid = new QGridLayout;
    // An editor spans columns 1 to 4 by default, which lines its right edge up with the telephone
    // row and its three buttons.
    const auto row = [this, grid](int r, const QString& caption, QWidget* editor, int span = 4) {
        grid->addWidget(new QLabel(caption, this), r, 0);
        grid->addWidget(editor, r, 1, 1, span);
    };
    edDesc = Shown(this, cdsAddress, "Relation", QStringLiteral("edDesc"));
    row(0, QStringLiteral("地址名称"), edDesc);
    edAddress = Shown(this, cdsAddress, "AddrDesc", QStringLiteral("edAddress"));
    row(1, QStringLiteral("街道/邮箱"), edAddress);
    edPostcode = Shown(this, cdsAddress, "Postcode", QStringLiteral("edPostcode"));
    row(2, QStringLiteral("邮政编码"), edPostcode);
    edDistrict = Shown(this, cdsAddress, "DistrictDesc", QStringLiteral("edDistrict"));
    row(3, QStringLiteral("地区"), edDistrict);
    edCountry = Shown(this, cdsAddress, "CtryCode", QStringLiteral("edCountry"));
    row(4, QStringLiteral("国家"), edCountry);
    edPhone = Shown(this, cdsAddress, "AddPhone", QStringLiteral("edPhone"));
    // Laid out by hand because the box takes column 1 alone, leaving columns 2 to 4 for the
    // buttons.
    grid->addWidget(new QLabel(QStringLiteral("电话"), this), 5, 0);
    grid->addWidget(edPhone, 5, 1);
    int col = 2;
    // Each tuple holds the address of a button member, so assigning through it sets btnAdd1 to
    // btnAdd3 themselves. edPhone must exist by now, as its height sizes the buttons.
    for (auto [button, caption, name] : {std::tuple{&btnAdd1, "1", "btnAdd1"}, std::tuple{&btnAdd2, "2", "btnAdd2"},
                                         std::tuple{&btnAdd3, "3", "btnAdd3"}}) {
        *button = new QToolButton(this);
        (*button)->setObjectName(QLatin1String(name));
        (*button)->setText(QLatin1String(caption));
        (*button)->setFixedSize(28, edPhone->sizeHint().height());
        grid->addWidget(*button, 5, col++);
    }
    edEMail = Shown(this, cdsAddress, "EMail", QStringLiteral("edEMail"));
    row(6, QStringLiteral("电子邮件"), edEMail);
    edFax = Shown(this, cdsAddress, "Fax", QStringLiteral("edFax"));
    row(7, QStringLiteral("传真"), edFax);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnCancel = DialogParts::BottomButton(this, bottom, QStringLiteral("关闭"), QStringLiteral("btnCancel"), true);
    layout->addLayout(bottom);

    connect(btnAdd1, &QToolButton::clicked, this, [this] { ShowPhone(1); });
    connect(btnAdd2, &QToolButton::clicked, this, [this] { ShowPhone(2); });
    connect(btnAdd3, &QToolButton::clicked, this, [this] { ShowPhone(3); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    resize(420, 300);
}

TAddressForm::~TAddressForm() = default;

// Loads the row for AddressID and then ends the wait state. If the query throws, the EndWait here
// is skipped and showEvent makes that call instead.
void TAddressForm::FormShow()
{
    {
        // Restores the former value on leaving the block, also when Open throws.
        const QScopedValueRollback<bool> loading(Loading, true);
        // Closed first so that a form shown before queries again with the new condition.
        cdsAddress->Close();
        cdsAddress->SetCommandText(QStringLiteral("WHERE AddressID = %1").arg(AddressID));
        cdsAddress->Open();
        // Goes back to the first telephone, since an earlier showing may have left the box on
        // another.
        ShowPhone(1);
    }
    QXDllExport::EndWait(true);
}

void TAddressForm::ShowPhone(int n)
{
    static const char* const fields[] = {"AddPhone", "AddPhone2", "AddPhone3"};
    // Keeps the index inside the table: 0 becomes 1 and 7 becomes 3.
    n = qBound(1, n, 3);
    edPhone->SetDataBinding(cdsAddress, QLatin1String(fields[n - 1]));
    // Same order as the field table, so n = 2 binds AddPhone2 and makes btnAdd2 bold while the
    // other two turn normal.
    QToolButton* buttons[] = {btnAdd1, btnAdd2, btnAdd3};
    for (int i = 0; i < 3; ++i) {
        QFont f = buttons[i]->font();
        f.setBold(i == n - 1);
        buttons[i]->setFont(f);
    }
}

void TAddressForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window;
    // reloading then would throw the user back to the first telephone.
    if (event->spontaneous())
        return;
    // Qt does not support exceptions leaving an event handler, so a failed load is reported here,
    // after the wait state has ended so that it does not linger behind the message.
    try {
        FormShow();
    } catch (...) {
        QXDllExport::EndWait(true);
        platform::ui::ReportCurrentException(this);
    }
}

// Closes with the rejected result, so a caller using exec() never sees an accepted one from this
// button.
void TAddressForm::btnCancelClick()
{
    reject();
}
