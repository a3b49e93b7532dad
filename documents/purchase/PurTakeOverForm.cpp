// TPurTakeOverForm (documents/purchase/PurTakeOverForm.h): the toolbar,
// set-up, state and boxes the purchase take-over members share.

#include "documents/purchase/PurTakeOverForm.h"

#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "documents/purchase/PurTakeOverDM.h"
#include "platform/ui/CheckBox.h"

#include <QCheckBox>

// The Member is copied, but its strings are only pointed to. They must outlive the form, because
// the captions and the site warning are read long after construction.
TPurTakeOverForm::TPurTakeOverForm(const Member& member, QWidget* parent) : TPurEntryForm(parent), m_member(member)
{
    setObjectName(QLatin1String(member.objectName));
    SetTitle(QString::fromUtf16(member.title));
    resize(1000, 640);
}

TPurTakeOverForm::~TPurTakeOverForm()
{
    // Drops every connection from the box to this form. The box is null for members that never
    // called AddPreInvoiceBox.
    if (ckPreInvoice)
        disconnect(ckPreInvoice, nullptr, this, nullptr);
}

TPurTakeOverDM& TPurTakeOverForm::TakeOverModule() const
{
    // The cast is unchecked: the form must have a module, and it must be a TPurTakeOverDM.
    // UpdateState therefore tests HasModule before it comes here.
    return static_cast<TPurTakeOverDM&>(*DataModule());
}

QString TPurTakeOverForm::DateCaption() const
{
    return QString::fromUtf16(m_member.dateCaption);
}

// ------------------------------------------------------------------ building

void TPurTakeOverForm::AddToolButtons()
{
    // Without a name both button pointers stay null, which is why UpdateState tests each one.
    if (m_member.takeOverName) {
        btnTakeOver = AddToolButton(m_member.takeOverName, QString::fromUtf16(m_member.takeOverCaption), 84);
        btnCopy = AddToolButton("btnCopy", QStringLiteral("复制"));
        connect(btnTakeOver, &TQXSpeedButton::OnClick, this, [this] { Run([this] { PickSourceLines(false); }); });
        connect(btnCopy, &TQXSpeedButton::OnClick, this, [this] { Run([this] { PickSourceLines(true); }); });
    }
    AddListButtons(QString::fromUtf16(m_member.listWord), m_member.officeListFirst);
    AddLineButtons();
    // Set last, so that UpdateState leaves the buttons alone until the whole toolbar exists.
    m_toolsBuilt = true;
}

void TPurTakeOverForm::AddStockBoxes()
{
    const QString word = m_member.stockOut ? QStringLiteral("出仓") : QStringLiteral("入仓");
    ckImmStocks = BoundCheck(plLogisticsRight, "ckImmStocks", "ImmStocks", QStringLiteral("直接") + word);
    AddWide(plLogisticsRight, ckImmStocks);
    ckWHOpening = AddProgressBox(plLogisticsRight, "ckWHOpening", QStringLiteral("完成") + word);
}

QCheckBox* TPurTakeOverForm::AddProgressBox(QWidget* panel, const char* name, const QString& caption)
{
    QCheckBox* box = ProgressBox(panel, name, caption);
    AddWide(panel, box);
    return box;
}

void TPurTakeOverForm::AddPreInvoiceBox(const QString& caption)
{
    // Read once, when the box is built; PreInvoiceShown keeps giving this value afterwards.
    m_preInvoiceShown = TPurEntryDM::PurOption(QStringLiteral("PreInvoice")).ToBool();
    ckPreInvoice = BoundCheck(plHeaderMid, "ckPreInvoice", "PreInvoice", caption);
    AddWide(plHeaderMid, ckPreInvoice);
    ckPreInvoice->setVisible(m_preInvoiceShown);
    // toggled also fires when code changes the box, not just on a click, so FollowPreInvoice can
    // run while bound data is being shown.
    connect(ckPreInvoice, &QCheckBox::toggled, this, [this](bool) { FollowPreInvoice(); });
}

// ------------------------------------------------------------------ commands

void TPurTakeOverForm::PickSourceLines(bool copy)
{
    if (SupplierAndSiteChosen(QString::fromUtf16(m_member.siteWarning)))
        TakeOverModule().PickSourceLines(copy);
}

// ------------------------------------------------------------------ set-up and state

void TPurTakeOverForm::PrepareModule(bool& canShow)
{
    SetObjType(m_member.objType);
    EnableForEntry({btnTakeOver, btnCopy});
    TPurEntryForm::PrepareModule(canShow);
}

void TPurTakeOverForm::UpdateState()
{
    TPurEntryForm::UpdateState();
    // The frame's part has already run by now; only the steps that need the module or the buttons
    // are skipped.
    if (!HasModule() || !m_toolsBuilt)
        return;
    const bool full = FullEditMode();
    for (QWidget* b : std::initializer_list<QWidget*>{btnTakeOver, btnCopy})
        if (b)
            b->setEnabled(full);
    // Where the flag is false, the line commands keep the state the frame gave them.
    if (m_member.lineCommandsFollowMode)
        for (QWidget* b : std::initializer_list<QWidget*>{btnSuppImport, btnMPrice, btnImportRow, btnInsertRow, btnCopyRow,
                                                          btnDeleteRow})
            if (b)
                b->setEnabled(full);
    // With no header row the boxes keep their last look and ShowFollowUp is not called, so its
    // overrides can count on a row.
    if (!EntryData::HasRow(TakeOverModule().cdsEntry))
        return;
    // Must be chosen as in AddStockBoxes, or the box would change its wording once a document is
    // shown.
    const QString word = m_member.stockOut ? QStringLiteral("出仓") : QStringLiteral("入仓");
    if (ckWHOpening)
        ShowProgress(ckWHOpening, HeaderText("WHOpening"), QStringLiteral("已部分") + word, QStringLiteral("完成") + word);
    ShowFollowUp();
}
