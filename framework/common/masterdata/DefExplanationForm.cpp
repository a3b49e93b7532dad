/*
 * Adapts the level tree editor to voucher summaries and gives its node dialog a related account.
 * The dialog keeps that account as an id, a code and a full name in three members beside its
 * edits. Prepare fills them from the loaded row, SetAccount or PickAccount replaces all three
 * together, and FillRow writes them back. What is stored comes from these members and not from the
 * edit text, so every path that changes the account has to set both.
 */
#include "framework/common/masterdata/DefExplanationForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/DataTreeView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using platform::Variant;

TDefExplanationForm::TDefExplanationForm(QWidget* parent) : TDefLevelForm(parent)
{
    setObjectName(QStringLiteral("DefExplanationForm"));
    GroupID = 20;
    Title = QStringLiteral("摘要");
    SelectFirst = false;
    cdsData->SetProviderName(QStringLiteral("QX_FINBaseSummary"));
}

void TDefExplanationForm::SetTexts()
{
    // The title is set before the base call and the heading after it, so the heading given here is
    // the one that stays.
    Title = QStringLiteral("摘要");
    TDefLevelForm::SetTexts();
    lbTitle->setText(QStringLiteral(" 常用摘要"));
}

TDefLevelMForm* TDefExplanationForm::MakeEditDialog()
{
    return TQXCustomForm::Create<TDefExplanationMForm>(this);
}

// ---- node dialog

TDefExplanationMForm::TDefExplanationMForm(QWidget* parent) : TDefLevelMForm(parent)
{
    setObjectName(QStringLiteral("DefExplanationMForm"));
    cdsData->SetProviderName(QStringLiteral("QX_FINBaseSummary"));
    edAcctCode = new QLineEdit(this);
    edAcctCode->setObjectName(QStringLiteral("edAcctCode"));
    btnAcct = new QToolButton(this);
    btnAcct->setText(QStringLiteral("…"));
    edAcctFullName = new QLineEdit(this);
    edAcctFullName->setObjectName(QStringLiteral("edAcctFullName"));
    edAcctFullName->setReadOnly(true);
    auto* code = new QHBoxLayout;
    code->addWidget(edAcctCode, 1);
    code->addWidget(btnAcct);
    grdFields->addWidget(new QLabel(QStringLiteral("关联科目代码"), this), 2, 0);
    grdFields->addLayout(code, 2, 1);
    grdFields->addWidget(new QLabel(QStringLiteral("关联科目全称"), this), 3, 0);
    grdFields->addWidget(edAcctFullName, 3, 1);
    connect(edAcctCode, &QLineEdit::editingFinished, this, [this] {
        const QString text = edAcctCode->text().trimmed();
        // Leaving the edit unchanged costs no server call. A text that finds no account gives way
        // to the last accepted code, so the edit keeps matching m_acctID.
        if (text != m_acctCode && !SetAccount(text))
            edAcctCode->setText(m_acctCode);
    });
    connect(btnAcct, &QToolButton::clicked, this, [this] {
        if (AccountPicker()->exec() == QDialog::Accepted)
            PickAccount();
    });
    resize(490, 240);
}

TSelAccountingForm* TDefExplanationMForm::AccountPicker()
{
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelAccountingForm>(this);
    return m_picker;
}

void TDefExplanationMForm::Prepare()
{
    Title = QStringLiteral("摘要");
    TDefLevelMForm::Prepare();
    lbTitle->setText(QStringLiteral(" 常用摘要"));
    m_acctID = cdsData->FieldByName(QStringLiteral("AcctID")).Value();
    m_acctCode = cdsData->FieldByName(QStringLiteral("AcctCode")).AsString();
    m_acctFullName = cdsData->FieldByName(QStringLiteral("AcctFullName")).AsString();
    edAcctCode->setText(m_acctCode);
    edAcctFullName->setText(m_acctFullName);
}

QString TDefExplanationMForm::AccountLookupText(const QString& text)
{
    // The percent sign is added before quoting and so lies inside the literal. The inner
    // parentheses apply IsNode = 1 to both alternatives, since AND binds tighter than OR. ORDER BY
    // settles which row TOP 1 takes: typing 10 with leaf accounts 1001 and 1002 gives 1001.
    return QStringLiteral("TOP 1 WHERE IsNode = 1 AND ((AcctCode Like ") + LevelTreeSql::Quoted(text + u'%') +
           QStringLiteral(") OR (HelpCode = ") + LevelTreeSql::Quoted(text) + QStringLiteral(")) ORDER BY AcctCode");
}

bool TDefExplanationMForm::SetAccount(const QString& text)
{
    if (text.isEmpty()) {
        m_acctID = Variant::Null();
        m_acctCode.clear();
        m_acctFullName.clear();
    } else {
        platform::ClientDataSet accounts;
        accounts.SetRemoteServer(QXDllExport::AppServer);
        accounts.SetProviderName(QStringLiteral("QX_BMListAccounting"));
        accounts.SetCommandText(AccountLookupText(text));
        accounts.Open();
        // Returns before any member is touched, so a failed lookup leaves the previous account
        // whole.
        if (accounts.IsEmpty()) {
            QXUtils::ShowWarningInfo(QStringLiteral("未找到指定科目。"));
            return false;
        }
        m_acctID = accounts.FieldByName(QStringLiteral("AcctID")).Value();
        m_acctCode = accounts.FieldByName(QStringLiteral("AcctCode")).AsString();
        // The account list calls this column FullName, while the summary row stores it as
        // AcctFullName.
        m_acctFullName = accounts.FieldByName(QStringLiteral("FullName")).AsString();
    }
    edAcctCode->setText(m_acctCode);
    edAcctFullName->setText(m_acctFullName);
    return true;
}

void TDefExplanationMForm::PickAccount()
{
    platform::ClientDataSet& picked = *AccountPicker()->cdsData;
    // An accepted picker without a current row leaves the account as it was.
    if (!picked.Active() || picked.IsEmpty())
        return;
    m_acctID = picked.FieldByName(QStringLiteral("AcctID")).Value();
    m_acctCode = picked.FieldByName(QStringLiteral("AcctCode")).AsString();
    m_acctFullName = picked.FieldByName(QStringLiteral("FullName")).AsString();
    edAcctCode->setText(m_acctCode);
    edAcctFullName->setText(m_acctFullName);
}

void TDefExplanationMForm::FillRow(platform::ClientDataSet& row)
{
    // Copies the row's ID, which must therefore be set before this runs.
    row.FieldByName(QStringLiteral("ExplanationID")).SetValue(row.FieldByName(QStringLiteral("ID")).Value());
    for (auto [field, value] : {std::pair{"AcctID", m_acctID}, std::pair{"AcctCode", Variant(m_acctCode)},
                                std::pair{"AcctFullName", Variant(m_acctFullName)}}) {
        platform::Field& f = row.FieldByName(QString::fromLatin1(field));
        // A missing account is stored as NULL and not as an empty string. After SetAccount with an
        // empty text the id is Null and both texts are empty, so each branch here clears. Integer
        // fields skip the text test.
        if (value.IsNull() || value.IsEmpty() || (f.DataType() != platform::FieldType::Integer && value.ToString().isEmpty()))
            f.Clear();
        else
            f.SetValue(value);
    }
}
