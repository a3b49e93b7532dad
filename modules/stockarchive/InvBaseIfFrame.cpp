/*
 * Builds a one-line widget with a bold label beside a level box, and passes the user's choice of
 * grouping levels on as codes. InitConditions fills the box from the two Offer flags and the
 * system settings dataset, so set the flags before calling it. The getters read straight from
 * LevelBox, which holds the choice; the frame keeps no copy.
 */
#include "modules/stockarchive/InvBaseIfFrame.h"

#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QHBoxLayout>
#include <QLabel>

namespace stockarchive {

TInvBaseIfFrame::TInvBaseIfFrame(QWidget* parent)
    : QWidget(parent), LevelBox(std::make_unique<querykit::LevelList>(this, 217))
{
    setObjectName(QStringLiteral("InvBaseIfFrame"));
    setFixedSize(289, 18);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    lbType = new QLabel(QString::fromUtf8("汇总项 - "), this);
    lbType->setObjectName(QStringLiteral("lbType"));
    QFont bold = lbType->font();
    bold.setBold(true);
    lbType->setFont(bold);
    // Colour 3683886 (0x38362E as blue, green, red bytes): dark grey-blue.
    lbType->setStyleSheet(QStringLiteral("color: #2e3638;"));
    line->addWidget(lbType);
    line->addWidget(LevelBox->edType);
    line->addStretch();
    // Runs on the box's OnClosed. The caption is looked up at that moment, so it follows the
    // settings dataset as it then stands. Capturing this fits because the frame owns LevelBox and
    // the callback with it.
    LevelBox->OnClosed = [this] {
        if (LevelBox->GroupCount == 0) {
            LevelBox->SetLevel(1, QStringLiteral("PartCode"));
            LevelBox->GroupCount = 1;
            LevelBox->SetText(ItemCaption());
        }
    };
}

TInvBaseIfFrame::~TInvBaseIfFrame() = default;

void TInvBaseIfFrame::SetStyleController(platform::ui::EditStyle* style)
{
    LevelBox->edType->SetStyleController(style);
}

// A null or inactive dataset, a missing field and a blank caption all end in the same default, so
// callers need no check of their own.
QString TInvBaseIfFrame::ItemCaption()
{
    const platform::ClientDataSet* info = QXDllExport::SysInitInfoData;
    const platform::Field* f = info && info->Active() ? info->FindField(QStringLiteral("CaptionPartName")) : nullptr;
    const QString caption = f ? f->AsString().trimmed() : QString();
    return caption.isEmpty() ? QString::fromUtf8("存货") : caption;
}

void TInvBaseIfFrame::InitConditions()
{
    // Starts from the label's own font and replaces only family and size, which keeps the bold set
    // in the constructor.
    lbType->setFont([&] {
        QFont f = lbType->font();
        f.setFamily(font().family());
        f.setPointSizeF(font().pointSizeF());
        return f;
    }());
    const QString item = ItemCaption();
    LevelBox->ClearItems();
    // LevelOf in InvCollectBatch.cpp tests for these same code strings, so a code renamed here
    // must be renamed there too.
    LevelBox->AddItem(QStringLiteral("PartCode"), item);
    LevelBox->AddItem(QStringLiteral("MCCode"), item + QString::fromUtf8("分类"));
    LevelBox->AddItem(QStringLiteral("MCFCode"), item + QString::fromUtf8("一级分类"));
    LevelBox->AddItem(QStringLiteral("MCTCode"), item + QString::fromUtf8("二级分类"));
    LevelBox->AddItem(QStringLiteral("WHCode"), QString::fromUtf8("仓库"));
    LevelBox->AddItem(QStringLiteral("FTCode"), QString::fromUtf8("场所"));
    int rows = 7;
    if (OfferDateItems) {
        LevelBox->AddItem(QStringLiteral("DocYear"), QString::fromUtf8("年"));
        LevelBox->AddItem(QStringLiteral("DocMonth"), QString::fromUtf8("月"));
        LevelBox->AddItem(QStringLiteral("DocQuarter"), QString::fromUtf8("季度"));
        rows += 2;
    }
    if (OfferPropertyItems) {
        const platform::ClientDataSet* info = QXDllExport::SysInitInfoData;
        const platform::Field* count = info && info->Active() ? info->FindField(QStringLiteral("PartPropCount")) : nullptr;
        const platform::Field* custom = info && info->Active() ? info->FindField(QStringLiteral("PartCustom")) : nullptr;
        platform::ClientDataSet names;
        if (custom && !custom->IsNull()) {
            try {
                names.SetData(custom->AsString().toUtf8());
            } catch (const std::exception&) {
            }
        }
        // An unreadable or absent packet leaves names inactive, so n is 0 and no property is
        // offered. With a count of 3 the loop adds DefProp0 to DefProp2; a property without a name
        // field shows its code, as in "存货 - DefProp1".
        const int n = names.Active() && count ? count->AsInteger() : 0;
        for (int i = 0; i < n; ++i) {
            const QString field = QStringLiteral("DefProp%1").arg(i);
            const platform::Field* name = names.FindField(field);
            LevelBox->AddItem(field, item + QStringLiteral(" - ") + (name ? name->AsString() : field));
        }
        rows += n;
    }
    // Comes after the last AddItem, when rows is final: with date items and three properties it is
    // 7 + 2 + 3 = 12.
    LevelBox->Reset(rows);
    LevelBox->SetLevel(1, QStringLiteral("PartCode"));
    LevelBox->Close();
}

QString TInvBaseIfFrame::GetTypeCodeList() const
{
    return Levels().join(u',');
}

QStringList TInvBaseIfFrame::Levels() const
{
    return LevelBox->ChosenLevels();
}

int TInvBaseIfFrame::LevelCount() const
{
    return LevelBox->GroupCount;
}

QString TInvBaseIfFrame::TypeText() const
{
    return LevelBox->Text();
}

} // namespace stockarchive
