#pragma once
// querykit::LevelList: a list of group levels chosen in a pop-up grid, one
// engine for the condition frame's level box (TQueryIfFrame) and the level
// boxes the follow-up lists own (TFollowUpListForm and its purchase twins).
//
// Data: the catalogue cdsType (RowID, TypeCode 16, TypeDesc 64; " - " with an
// empty code first: it empties a level) and the level rows cdsTypes (RowID,
// TypeCode 16), always RowCount() rows numbered 1..n. The chosen levels fill
// the first rows without a gap; GroupCount counts them.
//
// Editing (SetLevel, the grid's change step on a row): a code on the first
// free row (GroupCount + 1) adds a level; emptying the last chosen row moves
// back one row and takes one level off (never below 0); emptying an earlier
// row removes it: the rows after it move up, are numbered again, and an
// empty row is appended so that the count stays; the focus rules are held
// off meanwhile.
//
// Focus rules (FocusRules, a switch: the purchase lists go without): while
// the pop-up is open a move to a row beyond GroupCount + 1 goes back to the
// row that had the focus, and the focus stays on the TypeCode column.
//
// Close-up (Close): a row still being edited is posted; when that post
// fails, the list, GroupCount and the box's text of the last good close-up
// come back together and Close returns false. Otherwise the rows are walked
// from the first to the first empty one: a code already seen on an earlier
// level is removed (the walk stays on the row that moved into its place),
// every other row counts one level and adds its caption; the box shows the
// captions joined by ";" or "没有分组", and that state becomes the last good
// one. The list's cursor returns to its first row.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class Grid;
class GridView;
class PopupEdit;
} // namespace platform::ui

namespace querykit {

class LevelList : public QObject {
    Q_OBJECT
public:
    // The box edType (child of host, width typeWidth) and its pop-up plType;
    // the owner keeps the list and destroys it before the host's children.
    LevelList(QWidget* host, int typeWidth);
    ~LevelList() override;

    // ---- catalogue
    // Empties the catalogue down to its " - " row.
    void ClearItems();
    void AddItem(const QString& code, const QString& desc);
    // The caption of a code (the code itself when the catalogue lacks it).
    QString Caption(const QString& code) const;
    bool HasItem(const QString& code) const;

    // ---- level rows
    // `rows` empty levels, GroupCount 0, "没有分组"; the last good state.
    void Reset(int rows);
    int RowCount() const;
    // The codes from row 1 up to the first empty one.
    QStringList Levels() const;
    // The codes of rows 1..GroupCount (what a load groups by).
    QStringList ChosenLevels() const;
    // The change step of level row `row` (1-based) to `code`.
    void SetLevel(int row, const QString& code);
    // The close-up; false when the pending post failed (see above).
    bool Close();
    // The pop-up opens: row heights and font of the host, the first row and
    // the TypeCode column focused, PopupOpen set.
    void Opened();
    // The box's text (a default level set by a host).
    void SetText(const QString& text);
    QString Text() const { return m_text; }
    // Row heights of the grid: the pop-up is RowCount() rows high.
    int PopupHeight() const;

    int GroupCount = 0;
    bool PopupOpen = false;
    bool FocusRules = true;
    // Runs after every successful close-up (the host's own step).
    std::function<void()> OnClosed;

    platform::ui::PopupEdit* edType = nullptr;
    QWidget* plType = nullptr;
    platform::ui::Grid* grdTypeGrid = nullptr;
    platform::ui::GridView* grdType = nullptr;
    platform::ClientDataSet* cdsType = nullptr;
    platform::ClientDataSet* cdsTypes = nullptr;

    static const QString NoGroup;

private:
    struct Good {
        QStringList rows;
        int count = 0;
        QString text;
    };
    QStringList AllRows() const;
    void Rebuild(const QStringList& rows, int current);
    void RemoveLevel(int row);
    void FocusCode();
    QWidget* m_host;
    Good m_good;
    QString m_text;
    int m_focusRow = 1;
    bool m_holdFocus = false;
};

} // namespace querykit
