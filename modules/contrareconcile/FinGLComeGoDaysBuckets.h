#pragma once
// The bucket list of the ageing analysis and its editor: the box edDays
// ("30;60;90;---") with a drop-down grid over cdsDays (12 slots of RowID,
// DayDesc "标题", Days "天数"). The list, its defaults and its file
// (env/data/accountdays.dat, a binary data packet, read from the user's
// data folder or else from env/data of the installation, written to the
// user's data folder) are the ageing reports' (recordkit/AgeingBuckets.h);
// this class adds the editor's rules of the current-account ageing:
//
// - the focus never reaches a slot past the first free one, and stays on
//   the title of a row without one;
// - a title typed into the first free slot makes it the new last bucket
//   ("---"); emptying the last bucket's title removes it and makes the one
//   before the last; emptying another title is refused ("输入标题无效！");
// - the last bucket's days may be "---" or a whole number, every other
//   bucket's must be a whole number ("输入天数无效！");
// - the drop-down closes only when every bucket but the last has a whole
//   number above the one before ("输入天数无效！", the drop-down opens
//   again on that row); every close that succeeds rebuilds the count and
//   the box text and writes the file.

#include "modules/recordkit/AgeingBuckets.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class Grid;
class GridView;
class PopupEdit;
} // namespace platform::ui

namespace recordkit {
class BucketEditor;
}

namespace contrareconcile {

class ComeGoDaysBuckets : public QObject {
    Q_OBJECT
public:
    // Makes the box (a child of parent) and its drop-down grid.
    explicit ComeGoDaysBuckets(QWidget* parent);
    ~ComeGoDaysBuckets() override;

    // Reads the file, or creates the defaults and writes them (a file that
    // cannot be written is reported; the defaults stay in memory).
    void Load();

    int Count() const;
    QString Text() const;
    QStringList Titles() const;
    // D(1) .. D(n-1).
    QList<int> Bounds() const;
    // Empty when every bucket but the last has a whole number above the one
    // before; else the message, with row the slot at fault (1-based).
    QString Invalid(int* row = nullptr) const;

    // The editor's rules on a slot (1-based), as the grid applies them;
    // false with errorText when refused (the slot keeps its value).
    bool SetTitle(int row, const QString& title, QString& errorText);
    bool SetDays(int row, const QString& days, QString& errorText);
    // The cell the focus may take when it goes to (row, column 0 title / 1 days).
    QPair<int, int> AllowedCell(int row, int column) const;
    // The drop-down opens / closes; false when it must stay open.
    void OpenEditor();
    bool CloseEditor();

    // Where the file is read from and written to (tests use a temporary folder).
    QString FilePath = recordkit::BucketFilePath();
    QString FallbackPath = recordkit::BucketFallbackPath();

    // Shows a refusal (the tests record it instead of a message box).
    std::function<void(const QString&)> ShowRefusal;

    platform::ClientDataSet* cdsDays = nullptr;
    platform::ui::PopupEdit* edDays = nullptr;
    platform::ui::GridView* grdDays = nullptr;

private:
    void Rebuild();
    void Save();
    QString DaysAt(int row) const;
    bool Edit(int row, const std::function<void()>& change, QString& errorText);

    platform::ui::Grid* m_host = nullptr;
    std::unique_ptr<recordkit::BucketEditor> m_editor;
};

} // namespace contrareconcile
