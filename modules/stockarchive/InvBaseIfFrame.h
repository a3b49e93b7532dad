#pragma once
// stockarchive::TInvBaseIfFrame: the level frame of the receipt and issue
// summaries: the caption "汇总项 - " and the level box (querykit::LevelList)
// offering, in order, " - ", the item (caption from CaptionPartName, "存货"
// when empty), its class, first-level and second-level class, 仓库, 场所,
// with OfferDateItems 年, 月, 季度, and with OfferPropertyItems one row per
// item property (item caption + " - " + its name from PartCustom; none when
// the packet cannot be read). Level rows: 7, plus 2 with date items, plus
// one per property. A close-up that leaves no level chooses the item again
// (LevelCount 1, the box showing the item caption), so a summary always has
// a level. A class of its own, apart from the stock extensions' frame of the
// same name (which offers other items and may leave no level).

#include "modules/querykit/LevelList.h"

#include <QWidget>

#include <memory>

class QLabel;

namespace platform::ui {
class EditStyle;
}

namespace stockarchive {

class TInvBaseIfFrame : public QWidget {
public:
    explicit TInvBaseIfFrame(QWidget* parent = nullptr);
    ~TInvBaseIfFrame() override;

    void SetStyleController(platform::ui::EditStyle* style);
    void InitConditions();
    // The chosen codes in level order joined by "," (no blanks).
    QString GetTypeCodeList() const;
    QStringList Levels() const;
    int LevelCount() const;
    QString TypeText() const;
    static QString ItemCaption();

    bool OfferPropertyItems = false;
    bool OfferDateItems = false;

    QLabel* lbType = nullptr;
    std::unique_ptr<querykit::LevelList> LevelBox;
};

} // namespace stockarchive
