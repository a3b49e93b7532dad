/*
 * Sets up the datasets, currency editor and account range shared by the account-range query
 * frames, and passes the frame's operations on to that range. Taking an account runs in a loop
 * through the frame: the range calls its callbacks, these call the virtual methods here, and the
 * base versions return to the range to copy the fields. A derived frame calls StartFrame, binds
 * its record, then calls FinishStart.
 */
#include "modules/glqueryframes/GLAccountRangeFrame.h"

#include "modules/glqueryframes/GLAccountPopup.h"
#include "modules/glqueryframes/GLFrameLists.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Editors.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/GridView.h"

#include <QLineEdit>

TGLAccountRangeFrame::TGLAccountRangeFrame(QWidget* parent, const QString& beginEdit, const QString& endEdit,
                                           const QString& popupName, const glqueryframes::AccountRangeRules& rules)
    : QWidget(parent)
{
    cdsWhere = new platform::ClientDataSet(QStringLiteral("cdsWhere"));
    cdsAccount = glqueryframes::NewAccountList();
    cdsCur = glqueryframes::NewCurrencyList();
    cdsPeriods = glqueryframes::NewPeriodList();
    // The styles must exist before the editors below, which receive them on construction.
    glqueryframes::MakeEditStyles(*this, escWrite, escRead);
    edCur = glqueryframes::CurrencyEdit(this, cdsCur, escWrite);

    range = new glqueryframes::AccountRangeInputs(this, *cdsAccount, *escWrite, *escRead, beginEdit, endEdit, popupName, rules);
    accountList = range->list;
    grdData = accountList->grid;
    ckOnlyIsNode = accountList->ckOnlyIsNode;
    ckFrozen = accountList->ckFrozen;
    edBeginLevels = accountList->edBeginLevels;
    sbBeginLevels = accountList->sbBeginLevels;
    edEndLevels = accountList->edEndLevels;
    sbEndLevels = accountList->sbEndLevels;
    // These replace the range's own defaults, so a typed code and a double-click both reach a
    // derived frame's override.
    range->OnTakeBegin = [this] { TakeBeginAccount(); };
    range->OnTakeEnd = [this] { TakeEndAccount(); };
    range->OnDoubleClick = [this] { grdDataDblClick(); };
}

// The currency editor is a child widget and outlives this body, so it is detached from its
// datasets first. The range goes before cdsWhere and cdsAccount because its popup still unbinds
// from them while being destroyed.
TGLAccountRangeFrame::~TGLAccountRangeFrame()
{
    edCur->SetListDataSet(nullptr);
    edCur->SetDataBinding(nullptr, QString());
    delete range;   // before the account list it shows
    delete cdsWhere;
    delete cdsAccount;
    delete cdsCur;
    delete cdsPeriods;
}

// The range tests its own copy of Initializing, which is refreshed here.
void TGLAccountRangeFrame::ApplyAccountFilter()
{
    range->Initializing = Initializing;
    range->ApplyAccountFilter();
}

void TGLAccountRangeFrame::TakeBeginAccount()
{
    range->TakeBegin();
}

void TGLAccountRangeFrame::TakeEndAccount()
{
    range->TakeEnd();
}

void TGLAccountRangeFrame::ValidateAccountCode(bool begin, const QString& text)
{
    range->ValidateAccountCode(begin, text);
}

void TGLAccountRangeFrame::ValidateBeginLevels()
{
    range->ValidateLevels(true);
}

void TGLAccountRangeFrame::ValidateEndLevels()
{
    range->ValidateLevels(false);
}

// The level is passed through the edit because the validation reads its text: 150 ends as 100.
void TGLAccountRangeFrame::SetBeginLevels(int levels)
{
    edBeginLevels->setText(QString::number(levels));
    ValidateBeginLevels();
}

void TGLAccountRangeFrame::OpenAccountPopup(const QString& side)
{
    range->OpenPopup(side);
}

void TGLAccountRangeFrame::CloseAccountPopup()
{
    range->ClosePopup();
}

int TGLAccountRangeFrame::AccountPopupHeight() const
{
    return accountList->Height();
}

QString TGLAccountRangeFrame::AccountNameText() const
{
    return range->NameText();
}

void TGLAccountRangeFrame::grdDataDblClick()
{
    if (range->Side() == u"B") {
        TakeBeginAccount();
        return;
    }
    // The end is taken first, so that the test below sees the edits already updated.
    TakeEndAccount();
    if (!range->edBegin->EditText().isEmpty() && !range->edEnd->EditText().isEmpty())
        RangeCompleted();
    else
        edCur->setFocus();
}

void TGLAccountRangeFrame::StartFrame()
{
    glqueryframes::FillParent(*this);
    grdData->setFont(font());
    glqueryframes::InitStyles(*this, *escWrite, *escRead, palette().color(QPalette::WindowText));
    glqueryframes::OpenAccountsAndCurrencies(*cdsAccount, *accountList, *cdsCur);
}

void TGLAccountRangeFrame::FinishStart()
{
    range->ShowAccounts();
    range->ShowLevelState();
    // Cleared before filtering, or ApplyAccountFilter would return without doing anything.
    Initializing = false;
    ApplyAccountFilter();
}
