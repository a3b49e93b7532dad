// The supplier payables list.

#include "modules/buybilling/PayableListForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/SourcePickers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;

// Sets up the query and the controls but reads no rows: SupplierID is still 0 here. The first read
// comes with the first show, through showEvent and Load, so ShowFor can reuse one dialog for
// supplier after supplier.
TPayableListForm::TPayableListForm(QWidget* parent) : TDocFindForm(parent)
{
    setObjectName(QStringLiteral("PayableListForm"));
    setWindowTitle(QStringLiteral("应付款清单"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_FINListPayable"));
    // Stays the same for the dialog's life; Load replaces only WhereText, so changing the supplier
    // leaves the state and type conditions in place.
    FixedWhereText = QStringLiteral("TrnsStatus ='AC' AND ObjType = 3303");
    OrderText = QStringLiteral("DocDate, FixDate");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // Adds a caption and an empty value label to the top row and returns the value label, which
    // ShowFor fills before each show.
    const auto label = [this, top](const QString& caption, const char* name) {
        top->addWidget(new QLabel(caption, this));
        auto* value = new QLabel(this);
        value->setObjectName(QLatin1String(name));
        top->addWidget(value);
        return value;
    };
    lbSuppCode = label(QStringLiteral("应付供应商:"), "lbSuppCode");
    top->addSpacing(24);
    lbSuppName = label(QStringLiteral("供应商名称:"), "lbSuppName");
    top->addStretch(1);
    layout->addLayout(top);

    tvData = SourcePickers::MakeGrid(this, layout, cdsData, "TrnsID",
                                     {{"DocDate", QStringLiteral("开票日期"), 84, true},
                                      {"RefNum", QStringLiteral("账单"), 110, true},
                                      {"DocTotalFC", QStringLiteral("凭证总计"), 110, true},
                                      {"DocBalanceFC", QStringLiteral("未付余额"), 110, true},
                                      {"FixDate", QStringLiteral("到期日期"), 84, true},
                                      {"FreeTxt", QStringLiteral("明细"), 160, true},
                                      {"Ref1", QStringLiteral("参照"), 100, true},
                                      {"TrnsID", QStringLiteral("＃"), 50, false},
                                      {"UrgeLevel", QStringLiteral("催款等级"), 60, false},
                                      {"UrgeDate", QStringLiteral("催款日期"), 84, false},
                                      {"SuppName", QStringLiteral("供应商名称"), 140, false},
                                      {"DocCur", QStringLiteral("币种"), 50, false},
                                      {"FormatStr", QStringLiteral("格式"), 60, false}},
                                     false);
    // The text handler is attached once the data set is open, when its fields can be looked up; a
    // column the provider does not deliver is skipped.
    cdsData->AfterOpen = [](ClientDataSet& ds) {
        for (const char* name : {"DocTotalFC", "DocBalanceFC"})
            if (platform::Field* f = ds.FindField(QLatin1String(name)))
                f->OnGetText = SourcePickers::RowFormatText;
    };

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnClose = SourcePickers::Button(this, buttons, QStringLiteral("关闭"), "btnClose");
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    layout->addLayout(buttons);
    resize(760, 420);
}

// Reads whatever SupplierID holds at the call: with 2 the condition becomes "SupplierID = 2". The
// old condition is overwritten, not extended.
void TPayableListForm::Load()
{
    WhereText = QStringLiteral("SupplierID = ") + QString::number(SupplierID);
    LoadData(true);
    // IsEmpty counts only on an open data set; if it is not active, the hint text is empty instead
    // of claiming there are no rows.
    ShowNoDataHint(cdsData->Active() && cdsData->IsEmpty() ? QStringLiteral("[:D]") : QString());
}

void TPayableListForm::showEvent(QShowEvent* event)
{
    TDocFindForm::showEvent(event);
    Load();
    tvData->setFocus();
}

// The caller keeps the pointer and must start it at null. The first valid call fills it, and later
// calls reuse the same form, which has no Qt parent to delete it.
void TPayableListForm::ShowFor(TPayableListForm*& dialog, int supplierID, const QString& code, const QString& name)
{
    // Checked before the form is created or its labels change, so a refused call leaves an
    // existing dialog as it was.
    if (supplierID <= 0) {
        QXUtils::ShowInformation(QStringLiteral("没有选择供应商。"));
        return;
    }
    if (!dialog)
        dialog = TQXCustomForm::Create<TPayableListForm>(nullptr);
    dialog->lbSuppCode->setText(code);
    dialog->lbSuppName->setText(name);
    // Must precede exec: exec shows the form, and showEvent then loads with this id. Set later,
    // the list would show the previous supplier's rows under the new labels.
    dialog->SupplierID = supplierID;
    dialog->exec();
}
