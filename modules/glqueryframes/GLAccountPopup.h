#pragma once
// The account list of the GL query frames that pick accounts from the
// chart, one implementation for all of them: the popup panel (the grid
// over the chart, one name column, no header, the interface row height;
// below it "仅显示明细科目", "显示封存科目" and "显示科目级次" b "至" e with
// spin buttons 1 to 100), the grid's colours of inner accounts, the name
// text, the client filter of the list and the level rules.
//
// The list is QX_BMListAccounting read by the frame; the filter works on
// its IsNode, Frozen and Levels columns. The name column is the calculated
// field ShowName, filled by the frame's text (AccountNameText).
//
// Levels: an empty entry or "0" becomes 2, values are held to 1..100 and
// the range stays ordered (a begin above the end raises the end to it, an
// end below the begin lowers the begin to it).

#include <QMap>
#include <QObject>
#include <QString>
#include <functional>

class QColor;
class QFont;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class CheckBox;
class EditStyle;
class GridStyle;
class GridView;
} // namespace platform::ui

namespace glqueryframes {

class AccountPopup : public QObject {
    Q_OBJECT
public:
    // The panel has no parent (the account edit shows it in its popup);
    // it is deleted with this object, which is a child of owner. nameText
    // gives the name column's text of the list's current row (the
    // calculated field ShowName it adds to the list).
    AccountPopup(QWidget* owner, platform::ClientDataSet& accounts, const QString& panelName,
                 std::function<QString()> nameText);
    ~AccountPopup() override;

    QWidget* panel = nullptr;
    platform::ui::GridView* grid = nullptr;
    QWidget* options = nullptr;
    platform::ui::CheckBox* ckOnlyIsNode = nullptr;
    platform::ui::CheckBox* ckFrozen = nullptr;
    QLineEdit* edBeginLevels = nullptr;
    QSpinBox* sbBeginLevels = nullptr;
    QLineEdit* edEndLevels = nullptr;
    QSpinBox* sbEndLevels = nullptr;

    // Shows the list in the grid (the ShowName column).
    void ShowList();
    // Binds the two check boxes to OnlyIsNode and Frozen of the record
    // (nullptr unbinds).
    void Bind(platform::ClientDataSet* where);
    // The record's level range in the edits and spin buttons (no signal).
    void ShowLevels(const platform::ClientDataSet& where);
    // While only leaf accounts are listed the level edits are read-only in
    // the read-only style and the spin buttons disabled.
    void ShowLevelState(bool onlyIsNode, const platform::ui::EditStyle& write, const platform::ui::EditStyle& read);
    // The popup height for the listed rows (AccountPopupHeight).
    int Height() const;
    // Before the popup shows: the grid takes the owner's font and the panel
    // the height for the listed rows, at least 420 pixels wide.
    void Fit(const QFont& font);

signals:
    // A level was entered: an edit left or a spin button changed (the edit
    // then shows the spin value).
    void LevelEntered(bool begin);
    // The user toggled one of the two check boxes.
    void OptionToggled();

private:
    platform::ClientDataSet& m_accounts;
    QMap<int, platform::ui::GridStyle*> m_levelStyles;
    bool m_showing = false;
};

// Writes a typed level into the record (in edit) and keeps the range
// ordered.
void TakeLevel(platform::ClientDataSet& where, bool begin, const QString& typed);

// The client filter of the account list. Without onlyIsNode the level
// range holds; leavesAlways lists every leaf account whatever its level
// (a frozen leaf too).
QString AccountFilter(bool onlyIsNode, bool frozen, int beginLevels, int endLevels, bool leavesAlways);

// The name column's text of the list's current row: with onlyIsNode the
// code, " - " and the full name; else, n = Levels − beginLevels, n > 0:
// n full-width spaces and the name, n ≤ 0: the full name, either prefixed
// with the code and " - " unless it holds the code already.
QString AccountNameText(const platform::ClientDataSet& accounts, bool onlyIsNode, int beginLevels);

} // namespace glqueryframes
