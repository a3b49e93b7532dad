#include "modules/cashbank/FinJournalToDocEForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "modules/cashbank/DetailMessages.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::ClientDataSet;

TFinJournalToDocEForm::TFinJournalToDocEForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinJournalToDocEForm"));
    setWindowTitle(QStringLiteral("选项"));
    cdsSource = CreateClientDataSet(QStringLiteral("cdsSource"));
    cdsNumCa = CreateClientDataSet(QStringLiteral("cdsNumCa"));
    cdsNumCa->SetRemoteServer(QXDllExport::ShellConnection);
    cdsNumCa->SetProviderName(QStringLiteral("QX_BMListNumCa"));
    cdsNumCa->SetCommandText(QStringLiteral("WHERE ObjType = 2101 ORDER BY SortNo"));
    cdsNumCa->Open();
    // Read once, when the dialog is made. With no init data, no such field or a null value,
    // m_includeAcctCode keeps its default of false.
    if (ClientDataSet* info = QXDllExport::SysInitInfoData; info && info->Active() && !info->IsEmpty())
        if (const platform::Field* f = info->FindField(QStringLiteral("IncludeAcctCode")); f && !f->IsNull())
            m_includeAcctCode = f->AsBoolean();

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 依据日记账产生凭证：选项"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* category = new QHBoxLayout;
    category->addWidget(new QLabel(QStringLiteral("产生凭证的凭证字:"), this));
    edNumCa = new platform::ui::LookupComboBox(this);
    edNumCa->setObjectName(QStringLiteral("edNumCa"));
    edNumCa->SetListDataSet(cdsNumCa);
    edNumCa->SetKeyFieldNames(QStringLiteral("NumCa"));
    edNumCa->SetListFieldNames(QStringLiteral("NumDesc"));
    edNumCa->SetShowListHeader(false);
    category->addWidget(edNumCa);
    category->addStretch(1);
    layout->addLayout(category);
    rkSingle = new QRadioButton(QStringLiteral("每一笔分录产生一张凭证"), this);
    rkSum = new QRadioButton(QStringLiteral("汇总产生一张凭证"), this);
    // Checked before its toggled handler is connected below. UpdateOkState dereferences the option
    // boxes and btnOk, which do not exist yet at this point.
    rkSingle->setChecked(true);
    layout->addWidget(rkSingle);
    layout->addWidget(rkSum);
    plSUM = new QWidget(this);
    plSUM->setObjectName(QStringLiteral("plSUM"));
    auto* sum = new QGridLayout(plSUM);
    sum->addWidget(new QLabel(QStringLiteral("产生凭证分录汇总选项:"), plSUM), 0, 0, 1, 2);
    // Makes one option box in the given grid cell and ties it to UpdateOkState. The boxes start
    // unticked and nothing toggles them while the dialog is being built, so the handler first runs
    // when every control exists.
    const auto check = [this, sum](const char* text, int r, int c) {
        auto* box = new QCheckBox(QString::fromUtf8(text), plSUM);
        sum->addWidget(box, r, c);
        connect(box, &QCheckBox::toggled, this, [this] { UpdateOkState(); });
        return box;
    };
    ckOption1 = check("汇总现金与银行科目", 1, 0);
    ckOption4 = check("汇总银行科目要求结算方式、结算日期相同", 1, 1);
    ckOption2 = check("汇总对方科目", 2, 0);
    ckOption5 = check("汇总时要求摘要相同", 2, 1);
    ckOption6 = check("汇总借方", 3, 0);
    ckOption7 = check("汇总贷方", 3, 1);
    ckOption3 = check("借贷方汇总相抵", 4, 0);
    sum->addWidget(new QLabel(QStringLiteral("产生凭证分录排列方式:"), plSUM), 5, 0, 1, 2);
    rbSort1 = new QRadioButton(QStringLiteral("借贷借贷"), plSUM);
    rbSort2 = new QRadioButton(QStringLiteral("借借贷贷"), plSUM);
    rbSort1->setChecked(true);
    // The two order buttons get a group of their own, while rkSingle and rkSum exclude each other
    // through their shared parent.
    auto* sorts = new QButtonGroup(plSUM);
    sorts->addButton(rbSort1);
    sorts->addButton(rbSort2);
    sum->addWidget(rbSort1, 6, 0);
    sum->addWidget(rbSort2, 6, 1);
    sum->addWidget(new QLabel(QStringLiteral("备注：汇总对方科目且对方科目存在辅助核算项时只有辅助核算项相同的分录才合并。"), plSUM), 7, 0, 1, 2);
    plSUM->setVisible(false);
    layout->addWidget(plSUM);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("确认"));
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Interlocks.
    connect(ckOption4, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ckOption1->setChecked(true);
    });
    // Netting excludes the separate merging of debits and credits. The handlers act only on
    // ticking, so the two directions do not chase each other: with ckOption6 on, ticking ckOption3
    // clears ckOption6, whose handler sees false and does nothing.
    connect(ckOption3, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            ckOption6->setChecked(false);
            ckOption7->setChecked(false);
        }
    });
    for (QCheckBox* box : {ckOption6, ckOption7})
        connect(box, &QCheckBox::toggled, this, [this](bool on) {
            if (on)
                ckOption3->setChecked(false);
        });
    for (QRadioButton* r : {rkSingle, rkSum})
        connect(r, &QRadioButton::toggled, this, [this] {
            // One switch of mode toggles both radio buttons, so this may run twice. It reads the
            // state instead of the signal's argument, which makes the second run harmless.
            plSUM->setVisible(rkSum->isChecked());
            adjustSize();
            UpdateOkState();
        });
    connect(edNumCa, &platform::ui::CustomEdit::EditValueChanged, this, [this] { UpdateOkState(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(420, 238);
    // Sets the first state of the confirm button. It must stay after all controls are made.
    UpdateOkState();
}

TFinJournalToDocEForm::~TFinJournalToDocEForm() = default;

void TFinJournalToDocEForm::SetSource(const ClientDataSet& lines, const QString& table)
{
    // The opener keeps one dialog for repeated runs. Each call replaces the lines and the table,
    // while the options ticked last time stay as they are.
    cdsSource->Close();
    cdsSource->SetData(lines.Data());
    m_table = table;
    UpdateOkState();
}

cashbank::ToDocOptions TFinJournalToDocEForm::Options() const
{
    cashbank::ToDocOptions o;
    // 0 stands for no category chosen, and btnOkClick refuses it.
    o.numCa = edNumCa->EditValue().IsEmpty() ? 0 : edNumCa->EditValue().ToInt();
    if (o.numCa > 0 && cdsNumCa->Active()) {
        const platform::Variant desc = cdsNumCa->Lookup(QStringLiteral("NumCa"), platform::Variant(o.numCa),
                                                        QStringLiteral("NumDesc"));
        o.numCaText = desc.IsEmpty() ? QString() : desc.ToString();
    }
    // The merge flags below are filled from the boxes even in per-line mode, where their panel is
    // hidden, so a reader of the options has to look at perLine first.
    o.perLine = rkSingle->isChecked();
    o.mergeOwn = ckOption1->isChecked();
    o.mergeOffsetting = ckOption2->isChecked();
    o.net = ckOption3->isChecked();
    o.samePayment = ckOption4->isChecked();
    o.sameExplanation = ckOption5->isChecked();
    o.mergeDebits = ckOption6->isChecked();
    o.mergeCredits = ckOption7->isChecked();
    o.alternate = rbSort1->isChecked();
    o.includeAcctCode = m_includeAcctCode;
    return o;
}

void TFinJournalToDocEForm::UpdateOkState()
{
    // Unticking ckOption1 takes ckOption4 with it. The change emits toggled and enters this method
    // again, where the condition no longer holds, so the nesting ends there.
    if (!ckOption1->isChecked() && ckOption4->isChecked())
        ckOption4->setChecked(false);
    btnOk->setEnabled(cashbank::ToDocOptionsValid(Options()));
}

cashbank::ToDocResult TFinJournalToDocEForm::btnOkClick()
{
    cashbank::ToDocResult r;
    const cashbank::ToDocOptions o = Options();
    // Checked here as well as through the button state, so the user gets a reason and the focus
    // lands on the category.
    if (o.numCa <= 0) {
        edNumCa->setFocus();
        QXUtils::ShowWarningInfo(QStringLiteral("必须选择产生凭证的凭证字。"));
        return r;
    }
    r = cashbank::MakeVouchers(o, *cdsSource, m_table);
    if (r.ok) {
        cashbank::ShowInformationDetail(QStringLiteral("成功生成 %1 张凭证。").arg(r.count), r.log);
        accept();
    } else {
        // A failed run leaves the dialog open with its options and lines, so the user can change
        // something and confirm again.
        cashbank::ShowWarningDetail(QStringLiteral("生成凭证失败。"), r.log);
    }
    return r;
}
