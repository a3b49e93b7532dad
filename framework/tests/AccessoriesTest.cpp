// The attachments dialog on the in-process server: adding, replacing,
// approving, deleting and saving attachments for each access level, the
// names files are stored and fetched under (hostile suffixes and stored
// names among them), a failed save, the close question, and the child
// form's attachments action.

#include "client/IQXChildForm.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/AccessoryFiles.h"
#include "framework/DefAccessoriesForm.h"
#include "framework/QXCustomChildForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"
#include "testing/MessageDialogScript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using frameworktest::InProcessPlugin;
using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

// The server cases run on SQLite and, with a test cluster, on PostgreSQL.
class Attachments : public ::testing::TestWithParam<platform::sql::Backend> {};


// The stored right and the access level are different numbers: right 3 gives level 2 and right 2
// gives level 3. AttachEnv's constructor stores the rights; NoRightType must stay out of its loop,
// or the level 0 cases no longer hold.
constexpr int FullType = 9911;       // right 1: level 1
constexpr int DraftType = 9912;      // right 3: level 2
constexpr int ReadOnlyType = 9913;   // right 2: level 3
constexpr int NoRightType = 9914;    // no row: level 0

// Questions are answered yes and save questions "是" unless scripted.
struct Messages : tallytest::MessageDialogScript {
    // One "kind text" entry per message, in the order shown. Tests compare the whole list, so they
    // clear it before a step whose messages they check.
    QStringList seen;
    // Records the message before picking the answer, so scripted and unscripted ones both leave a
    // trace. Kinds other than "question" and "save" are accepted without using up a scripted
    // answer.
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        if (kind == u"question")
            return NextAnswer(mrOk);
        if (kind == u"save")
            return NextAnswer(mrYes);
        return QDialog::Accepted;
    }
};

// Member order matters: in is built from env.shell, so env has to be declared before it, and is
// then destroyed after it. The choosers and OpenFile are static hooks on the dialog class, which
// is why the constructor sets them and the destructor clears the one that captures this.
struct AttachEnv {
    PluginFixture env;
    InProcessPlugin in{*env.shell};
    QTemporaryDir files;
    Messages messages;

    explicit AttachEnv(platform::sql::Backend backend)
        : env(tallytest::ConnectionKind::Local, backend)
    {
        for (auto [type, right] : {std::pair{FullType, 1}, std::pair{DraftType, 3}, std::pair{ReadOnlyType, 2}})
            Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, ?, ?)"),
                         {Variant(PluginFixture::UserGroup), Variant(type), Variant(right)});
        // Static hooks outlive a test. Clearing them here drops a chooser left by an earlier test,
        // whose captured locals would be gone.
        TDefAccessoriesForm::ChooseFiles = nullptr;
        TDefAccessoriesForm::ChooseTarget = nullptr;
        // Stands in for launching a program: it notes the path and reports success, which lets
        // OpenAttachment return true.
        TDefAccessoriesForm::OpenFile = [this](const QString& path) {
            opened << path;
            return true;
        };
    }
    // The hook holds this; left in place it would point at a destroyed AttachEnv when the next
    // dialog opens a file.
    ~AttachEnv() { TDefAccessoriesForm::OpenFile = nullptr; }

    // Reaches the database directly, past the dialog, to seed rows and to check what a save really
    // wrote.
    tallytest::AccountSetDb& Db() { return env.server.Set(QStringLiteral("demo")); }

    // Creates missing folders and overwrites an existing file of that name; the failed-save test
    // relies on this to bring gone.txt back. The file is closed when f leaves scope, so the bytes
    // are on disk before the caller uses the path. A failed open marks the test failed but still
    // returns the path, since ASSERT_ cannot be used in a function that returns a value.
    QString MakeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(files.path()).filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Builds a dialog as a user would find it on opening, but leaves it hidden. SetParams comes
    // first because LoadAttachments needs to know whose rows to read. Rows seeded after this call
    // are not in the returned dialog.
    std::unique_ptr<TDefAccessoriesForm> Dialog(int objType, int entry, const QString& guid = QString(), int item = 0)
    {
        std::unique_ptr<TDefAccessoriesForm> d(TQXCustomForm::Create<TDefAccessoriesForm>());
        d->SetParams(objType, entry, guid, item);
        d->LoadAttachments();
        return d;
    }

    // The "<missing>" marker keeps an absent file apart from an empty one in a failed comparison.
    QByteArray ServerFile(const QString& name)
    {
        QFile f(QDir(env.server.core->Settings().AccessoriesDir).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // "IndexNo Caption suffix status entry ratifier" of the stored rows, in order.
    QStringList Rows(const QString& where)
    {
        QStringList out;
        // The count sets how far the loop goes, and row i is then looked up by IndexNo = i. That
        // gives the order without ORDER BY and also checks the numbering: with rows 1 and 3 the
        // loop asks for 1 and 2, so the result cannot match. The condition is pasted in before an
        // AND, so one containing OR would need its own parentheses.
        const qint64 n = Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0000060 WHERE ") + where).ToInt64();
        for (qint64 i = 1; i <= n; ++i) {
            const QString one = QStringLiteral(" FROM T0000060 WHERE ") + where +
                                QStringLiteral(" AND IndexNo = ") + QString::number(i);
            // Runs one query per column. Null and empty text both become "-", so each line keeps
            // six parts: an unapproved file without suffix reads "2 README - Y 501 -".
            const auto text = [&](const char* column) {
                const Variant v = Db().Value(QStringLiteral("SELECT ") + QLatin1String(column) + one);
                return v.IsEmpty() || v.ToString().isEmpty() ? QStringLiteral("-") : v.ToString();
            };
            out << QStringList{text("IndexNo"), text("Caption"), text("FileSuffix"), text("BeStatus"), text("EntryID"),
                               text("Ratifier")}
                       .join(u' ');
        }
        return out;
    }

    // Paths handed to the OpenFile hook, in order; empty means that no file was opened.
    QStringList opened;
};

// Reads the dataset's current record, so the result depends on where the cursor was left by the
// step before.
QString Field(const ClientDataSet& ds, const char* name)
{
    return ds.FieldByName(QLatin1String(name)).AsString();
}

// Tests fill this by position, so the order of the fields is part of every expected value. The
// last one is the grid's edit state, not a button.
struct ButtonStates {
    bool open, download, add, approve, remove, save, editing;
    friend bool operator==(const ButtonStates&, const ButtonStates&) = default;
};

// The order here must follow the struct: all values are bool, so a swapped pair would compile and
// compare the wrong buttons.
ButtonStates States(TDefAccessoriesForm& d)
{
    return {d.btnOpen()->isEnabled(),   d.btnDownload()->isEnabled(), d.btnAdd()->isEnabled(),
            d.btnApprove()->isEnabled(), d.btnDelete()->isEnabled(),  d.btnSave()->isEnabled(),
            d.gdbDataView()->Editing()};
}

} // namespace

// A zero entry, a zero item and an empty guid each leave their condition out of the text instead
// of matching zero or empty.
TEST(Accessories, CommandTextQuotesTheGuid)
{
    EXPECT_EQ(TDefAccessoriesForm::BuildCommandText(3301, 0, QString(), 0),
              QStringLiteral("WHERE ObjType = 3301 ORDER BY IndexNo"));
    EXPECT_EQ(TDefAccessoriesForm::BuildCommandText(3301, 12, QString(), 4),
              QStringLiteral("WHERE ObjType = 3301 AND EntryID = 12 AND ItemID = 4 ORDER BY IndexNo"));
    // The quote inside the guid is doubled, so the rest of the text, OR and dashes included, stays
    // within the string literal.
    EXPECT_EQ(TDefAccessoriesForm::BuildCommandText(3301, 0, QStringLiteral("{A}' OR 1=1 --"), 0),
              QStringLiteral("WHERE ObjType = 3301 AND ObjGUID = '{A}'' OR 1=1 --' ORDER BY IndexNo"));
}

TEST(Accessories, SuffixesAndStoredNames)
{
    // The two long cases pin the limit: 16 characters are kept whole, while 17 give no suffix at
    // all, not a shortened one. The last case shows that upper case is kept.
    const struct {
        const char* path;
        const char* suffix;
    } cases[] = {
        {"/home/u/plan.v2.xls", "xls"},
        {"/home/u.d/README", ""},          // a dot in a folder is no suffix
        {"/home/u/.profile", ""},          // a leading dot only
        {"/home/u/archive.tar.gz", "gz"},
        {"/home/u/报告.文档", "文档"},
        {"/home/u/a.sh;rm -rf", ""},       // not letters and digits
        {"/home/u/a.e xe", ""},
        {"/home/u/a.abcdefghijklmnopq", ""},   // 17 characters
        {"/home/u/a.abcdefghijklmnop", "abcdefghijklmnop"},
        {"C:\\docs\\scan.PDF", "PDF"},
    };
    // The table holds UTF-8 text, Chinese suffixes among it, hence fromUtf8 on both sides. The
    // path is printed on failure because the loop gives all cases the same line.
    for (const auto& c : cases)
        EXPECT_EQ(QXDllExport::AccessorySuffix(QString::fromUtf8(c.path)), QString::fromUtf8(c.suffix)) << c.path;
    // The dot is added only with a suffix: "A17" and "xls" give "A17.xls", "A17" alone stays "A17"
    // without a trailing dot.
    EXPECT_EQ(QXDllExport::AccessoryStoredName(QStringLiteral("A17"), QStringLiteral("xls")), QStringLiteral("A17.xls"));
    EXPECT_EQ(QXDllExport::AccessoryStoredName(QStringLiteral("A17"), QString()), QStringLiteral("A17"));
    // An empty path is how AccessoryLocalPath refuses a name. Separators of either kind, a colon,
    // "..", an empty name and a line break are refused, while the braces and hyphen used in ids
    // must pass.
    for (const char* name : {"../x", "a/b", "a\\b", "c:x", "..", "", "a\nb"})
        EXPECT_TRUE(QXDllExport::AccessoryLocalPath(QString::fromUtf8(name)).isEmpty()) << name;
    EXPECT_FALSE(QXDllExport::AccessoryLocalPath(QStringLiteral("{1-2}.txt")).isEmpty());
}

// One long run in which each step builds on the rows the step before left, so inserting or moving
// a step changes the numbers and names expected later. Stored rows are compared after each save,
// and a fresh dialog is opened once to prove that the list comes back from the server.
TEST_P(Attachments, FullRightsAddReplaceApproveDeleteAndSave)
{
    AttachEnv e(GetParam());
    auto d = e.Dialog(FullType, 501);
    // Belongs to this first dialog and may not be used once d is given a new one further down.
    ClientDataSet& ds = *d->cdsData();
    EXPECT_EQ(d->AccessLevel(), 1);
    // With no rows there is nothing to open, approve or delete; adding is possible and the grid is
    // editable.
    EXPECT_EQ(States(*d), (ButtonStates{false, false, true, false, false, false, true}));
    EXPECT_EQ(d->NoDataLabel() ? d->GetNoDataHint() : QString(), QStringLiteral("没有指定相关附件"));
    {
        // Saves a picture of the empty dialog for people to look at. It has to be shown and its
        // events processed first, so that layout and painting are done before grab().
        const QString dir = QDir::temp().filePath(QStringLiteral("tally-render"));
        QDir().mkpath(dir);
        d->show();
        QApplication::processEvents();
        EXPECT_TRUE(d->grab().save(QDir(dir).filePath(QStringLiteral("attachments-empty.png"))));
        d->hide();
    }

    // A title longer than the column keeps what fits.
    d->AddFiles({e.MakeFile(QString(230, u'x') + QStringLiteral(".txt"), "long")});
    // The name has 230 characters before ".txt"; the caption keeps the first 200.
    EXPECT_EQ(Field(*d->cdsData(), "Caption"), QString(200, u'x'));
    // Removes the row again so that the three files added next are numbered from 1, as checked
    // below.
    d->cdsData()->Delete();
    d->AddFiles({e.MakeFile(QStringLiteral("plan.v2.xls"), "sheet"), e.MakeFile(QStringLiteral("README"), "plain"),
                 e.MakeFile(QStringLiteral("photo.jpg"), "jpeg")});
    EXPECT_TRUE(d->btnSave()->isEnabled());
    EXPECT_EQ(ds.RecordCount(), 3);
    ds.First();
    // The name is split at its last dot: "plan.v2.xls" gives the caption "plan.v2" and the suffix
    // "xls".
    EXPECT_EQ(Field(ds, "Caption"), QStringLiteral("plan.v2"));
    EXPECT_EQ(Field(ds, "FileSuffix"), QStringLiteral("xls"));
    // "A" marks a row that was added and not yet saved; after a successful save the stored rows
    // carry "Y".
    EXPECT_EQ(Field(ds, "BeStatus"), QStringLiteral("A"));
    EXPECT_EQ(Field(ds, "SelFile"), QStringLiteral("已指定"));
    EXPECT_EQ(Field(ds, "IndexNo"), QStringLiteral("1"));
    EXPECT_EQ(Field(ds, "AccessoriesID").size(), 38);
    // The stored name follows the current row, so it is taken while the cursor is here. It is
    // needed after the save to find the file on the server.
    const QString first = d->CurrentStoredName();
    ds.Next();
    const QString bare = d->CurrentStoredName();
    EXPECT_EQ(Field(ds, "IndexNo"), QStringLiteral("2"));
    EXPECT_FALSE(bare.contains(u'.'));   // no suffix: the bare id

    ASSERT_TRUE(d->SaveAttachments());
    EXPECT_FALSE(d->btnSave()->isEnabled());
    EXPECT_EQ(e.Rows(QStringLiteral("EntryID = 501")),
              (QStringList{"1 plan.v2 xls Y 501 -", "2 README - Y 501 -", "3 photo jpg Y 501 -"}));
    EXPECT_EQ(e.Db().Value(QStringLiteral("SELECT Maker FROM T0000060 WHERE IndexNo = 1")).ToString(), PluginFixture::User);
    EXPECT_EQ(e.ServerFile(first), QByteArray("sheet"));
    EXPECT_EQ(e.ServerFile(bare), QByteArray("plain"));

    // Shown again: every row "已指定", nothing to save.
    d = e.Dialog(FullType, 501);
    // Taken from the new dialog, because the assignment above destroyed the one that ds came from.
    ClientDataSet& again = *d->cdsData();
    EXPECT_EQ(again.RecordCount(), 3);
    EXPECT_EQ(Field(again, "SelFile"), QStringLiteral("已指定"));
    EXPECT_FALSE(d->Modified());
    // The cursor is on the first row, which is not approved, so everything but saving is enabled.
    EXPECT_EQ(States(*d), (ButtonStates{true, true, true, true, true, false, true}));
    d->SetTitle(QStringLiteral("采购订单"));
    d->show();
    QApplication::processEvents();
    const QString dir = QDir::temp().filePath(QStringLiteral("tally-render"));
    QDir().mkpath(dir);
    EXPECT_TRUE(d->grab().save(QDir(dir).filePath(QStringLiteral("attachments.png"))));
    d->hide();

    // Opening a stored file fetches its local copy (owner only, not executable).
    ASSERT_TRUE(d->OpenAttachment());
    const QString local = QXDllExport::AccessoryLocalPath(first);
    EXPECT_EQ(e.opened, QStringList{local});
    QFile copy(local);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("sheet"));
    // Qt may report the current user's rights next to the owner's, so the two user bits are masked
    // out. What remains must be exactly owner read and write; a group, other or execute bit fails
    // the comparison.
    EXPECT_EQ(copy.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Downloading the bare one proposes its title alone and copies it.
    again.SetRecNo(2);
    QString proposed;
    // Notes the proposed name and answers with a path in the test's own folder. It captures locals
    // by reference, so the hook is cleared right after the click, which runs the download before
    // it returns.
    TDefAccessoriesForm::ChooseTarget = [&](QWidget*, const QString& name) {
        proposed = name;
        return QDir(e.files.path()).filePath(QStringLiteral("out/") + name);
    };
    QDir(e.files.path()).mkpath(QStringLiteral("out"));
    d->btnDownload()->click();
    TDefAccessoriesForm::ChooseTarget = nullptr;
    EXPECT_EQ(proposed, QStringLiteral("README"));
    QFile out(QDir(e.files.path()).filePath(QStringLiteral("out/README")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("plain"));

    // Replace the first file, approve the second.
    again.First();
    // Acts on the current row, hence First() before it. The row was already stored, so its status
    // becomes "M" and not "A", and caption and suffix are taken from the new file.
    d->ReplaceFile(e.MakeFile(QStringLiteral("plan.v3.xlsx"), "sheet v3"));
    EXPECT_EQ(Field(again, "SelFile"), QStringLiteral("已修改"));
    EXPECT_EQ(Field(again, "BeStatus"), QStringLiteral("M"));
    EXPECT_EQ(Field(again, "Caption"), QStringLiteral("plan.v3"));
    again.SetRecNo(2);
    // Works as a switch: this call approves the row and turns the button into its opposite, and a
    // second call on the same row, further down, withdraws the approval.
    d->ApproveAttachment();
    EXPECT_EQ(Field(again, "Ratifier"), PluginFixture::User);
    EXPECT_EQ(d->btnApprove()->text(), QStringLiteral("反审核"));
    EXPECT_FALSE(d->btnDelete()->isEnabled());   // approved rows stay
    // Cleared so that the list compared below holds nothing but the refusal.
    e.messages.seen.clear();
    d->ReplaceFile(e.MakeFile(QStringLiteral("other.txt"), "x"));
    EXPECT_EQ(e.messages.seen, QStringList{QStringLiteral("warning 附件已审核，不可以修改附件内容。")});
    EXPECT_EQ(Field(again, "Caption"), QStringLiteral("README"));

    // Delete the middle of the three? The second is approved: delete the third.
    again.SetRecNo(3);
    // Only allowed because the third row is not approved. The next save then carries a
    // replacement, an approval and a deletion together.
    d->DeleteAttachment();
    EXPECT_EQ(again.RecordCount(), 2);
    ASSERT_TRUE(d->SaveAttachments());
    // The new suffix changes the stored name from .xls to .xlsx, so the name kept in first no
    // longer fits. The id is read back from the database to build the new one.
    const QString replaced = QXDllExport::AccessoryStoredName(
        e.Db().Value(QStringLiteral("SELECT AccessoriesID FROM T0000060 WHERE IndexNo = 1")).ToString(),
        QStringLiteral("xlsx"));
    EXPECT_EQ(e.ServerFile(replaced), QByteArray("sheet v3"));
    EXPECT_EQ(e.Rows(QStringLiteral("EntryID = 501")),
              (QStringList{"1 plan.v3 xlsx Y 501 -", QStringLiteral("2 README - Y 501 ") + PluginFixture::User}));

    // Withdrawn approval, then the middle of three deleted: the last becomes 2.
    d->AddFiles({e.MakeFile(QStringLiteral("c.txt"), "c")});
    // Row 2 is the approved README. Its approval has to be withdrawn first, since an approved row
    // cannot be deleted.
    again.SetRecNo(2);
    d->ApproveAttachment();
    EXPECT_TRUE(Field(again, "RatifierID").isEmpty());
    d->DeleteAttachment();
    // The cursor stays at position 2, where the following row has moved up: "c" was number 3 and
    // is renumbered to 2 at once, before the save.
    EXPECT_EQ(again.RecNo(), 2);
    EXPECT_EQ(Field(again, "Caption"), QStringLiteral("c"));
    EXPECT_EQ(Field(again, "IndexNo"), QStringLiteral("2"));
    ASSERT_TRUE(d->SaveAttachments());
    EXPECT_EQ(e.Rows(QStringLiteral("EntryID = 501")), (QStringList{"1 plan.v3 xlsx Y 501 -", "2 c txt Y 501 -"}));
}

// Compares the buttons for each level, then calls the methods directly, because a disabled button
// alone would not show that the method refuses too.
TEST_P(Attachments, WhatEachAccessLevelMayDo)
{
    AttachEnv e(GetParam());
    // One stored attachment of entry 7 under every object type.
    for (int type : {FullType, DraftType, ReadOnlyType, NoRightType})
        e.Db().Execute(QStringLiteral("INSERT INTO T0000060 (AccessoriesID, ObjType, EntryID, IndexNo, Caption, BeStatus) "
                                      "VALUES (?, ?, 7, 1, '合同', 'Y')"),
                       {Variant(QStringLiteral("{ID-%1}").arg(type)), Variant(type)});
    // The states are in ButtonStates order. Level 2 differs from level 1 only in approving; level
    // 3 also loses deleting and editing in the grid but may still add files; level 0 may do
    // nothing with the rows it sees.
    const struct {
        int type;
        int level;
        ButtonStates states;
    } cases[] = {
        {FullType, 1, {true, true, true, true, true, false, true}},
        {DraftType, 2, {true, true, true, false, true, false, true}},
        {ReadOnlyType, 3, {true, true, true, false, false, false, false}},
        {NoRightType, 0, {false, false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto d = e.Dialog(c.type, 7);
        EXPECT_EQ(d->AccessLevel(), c.level);
        EXPECT_EQ(d->AttachmentCount(), 1);   // every level sees the rows
        EXPECT_EQ(States(*d), c.states);
    }
    // A draft user cannot approve, even when asked directly.
    auto draft = e.Dialog(DraftType, 7);
    // Skips the disabled button on purpose; an unmodified dialog shows that ApproveAttachment
    // checks the level itself.
    draft->ApproveAttachment();
    EXPECT_FALSE(draft->Modified());

    // A draft user replaces the stored file with one whose suffix is none
    // (kept under the bare id), then deletes the row; the file stays.
    draft->ReplaceFile(e.MakeFile(QStringLiteral("run.sh;rm -rf ~"), "x"));
    // After the last dot comes "sh;rm -rf ~", which is not just letters and digits, so the suffix
    // is empty while the caption is still cut to "run".
    EXPECT_EQ(Field(*draft->cdsData(), "FileSuffix"), QString());
    ASSERT_TRUE(draft->SaveAttachments());
    EXPECT_EQ(e.ServerFile(QStringLiteral("{ID-%1}").arg(DraftType)), QByteArray("x"));
    EXPECT_EQ(e.Rows(QStringLiteral("ObjType = %1").arg(DraftType)), QStringList{"1 run - Y 7 -"});
    draft->DeleteAttachment();
    ASSERT_TRUE(draft->SaveAttachments());
    EXPECT_EQ(e.Rows(QStringLiteral("ObjType = %1").arg(DraftType)), QStringList());
    // Deleting an attachment removes its row; the bytes on the server are left as they were.
    EXPECT_EQ(e.ServerFile(QStringLiteral("{ID-%1}").arg(DraftType)), QByteArray("x"));

    // A read-only user adds a file; his save writes only that row.
    auto reader = e.Dialog(ReadOnlyType, 7);
    reader->AddFiles({e.MakeFile(QStringLiteral("scan.pdf"), "pdf")});
    reader->DeleteAttachment();   // refused for level 3
    // The one change is the added row: the refused delete neither took it back nor touched the
    // stored one.
    EXPECT_EQ(reader->cdsData()->ChangeCount(), 1);
    ASSERT_TRUE(reader->SaveAttachments());
    EXPECT_EQ(e.Rows(QStringLiteral("ObjType = %1").arg(ReadOnlyType)), (QStringList{"1 合同 - Y 7 -", "2 scan pdf Y 7 -"}));
}

// With entry 0 the list is chosen by guid alone, so the row stored under entry 44 is found as
// well, and the row of the other guid is not.
TEST_P(Attachments, AnObjectGuidListsItsOwnRowsAndSavesEntryZero)
{
    AttachEnv e(GetParam());
    const QString guid = QStringLiteral("{G-1}");
    e.Db().Execute(QStringLiteral("INSERT INTO T0000060 (AccessoriesID, ObjType, EntryID, ObjGUID, IndexNo, Caption, "
                                  "BeStatus) VALUES ('{R-1}', 9911, 44, '{G-1}', 1, 'a', 'Y'), "
                                  "('{R-2}', 9911, 0, '{G-2}', 1, 'b', 'Y')"));
    auto d = e.Dialog(FullType, 0, guid);
    ASSERT_EQ(d->AttachmentCount(), 1);
    EXPECT_EQ(Field(*d->cdsData(), "Caption"), QStringLiteral("a"));
    d->AddFiles({e.MakeFile(QStringLiteral("n.txt"), "n")});
    EXPECT_EQ(Field(*d->cdsData(), "ObjGUID"), guid);
    ASSERT_TRUE(d->SaveAttachments());
    // Saving rewrites the entry of the listed rows to the dialog's own: the first row goes from 44
    // to 0 although nobody edited it.
    EXPECT_EQ(e.Rows(QStringLiteral("ObjGUID = '{G-1}'")), (QStringList{"1 a - Y 0 -", "2 n txt Y 0 -"}));
    EXPECT_EQ(e.Rows(QStringLiteral("ObjGUID = '{G-2}'")), (QStringList{"1 b - Y 0 -"}));
}

// The id "x" and the seeded suffix join to "x./../../../escaped". The slashes make that name
// unusable as a local path, so the open fails before anything is written or handed to OpenFile.
TEST_P(Attachments, HostileStoredNamesAreNeverFetched)
{
    AttachEnv e(GetParam());
    // A row whose suffix would lead the local copy out of its folder.
    e.Db().Execute(QStringLiteral("INSERT INTO T0000060 (AccessoriesID, ObjType, EntryID, IndexNo, Caption, FileSuffix, "
                                  "BeStatus) VALUES ('x', 9911, 8, 1, 'evil', '/../../../escaped', 'Y')"));
    // A real file is placed on the server under the bare id, so that the last check can fetch "x"
    // and show that the refusals come from the names. The folder is created first because no
    // upload has made it yet in this test.
    QFile planted(QDir(e.env.server.core->Settings().AccessoriesDir).filePath(QStringLiteral("x")));
    QDir().mkpath(QFileInfo(planted).path());
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("bytes");
    // Closed so that the bytes are written out before the server is asked for the file.
    planted.close();
    auto d = e.Dialog(FullType, 8);
    EXPECT_FALSE(d->OpenAttachment());
    EXPECT_EQ(e.messages.seen, QStringList{QStringLiteral("error 访问附件在应用服务器中不存在！")});
    EXPECT_TRUE(e.opened.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(QXDllExport::AccessoryFolder()).filePath(QStringLiteral("../../../escaped"))));
    EXPECT_FALSE(QXDllExport::GetAccessoryFile(QStringLiteral("../x")));
    // A name the server does not hold: false, nothing written.
    EXPECT_FALSE(QXDllExport::GetAccessoryFile(QStringLiteral("nothing.txt")));
    EXPECT_FALSE(QFile::exists(QXDllExport::AccessoryLocalPath(QStringLiteral("nothing.txt"))));
    // The plain one is fetched.
    EXPECT_TRUE(QXDllExport::GetAccessoryFile(QStringLiteral("x")));
}

// A save goes through as a whole or not at all: one unreadable file keeps the good one out of the
// table too, and the dialog's rows return to their state before the save so that it can be
// repeated.
TEST_P(Attachments, AFailedSaveKeepsEveryRowForTheNextSave)
{
    AttachEnv e(GetParam());
    auto d = e.Dialog(FullType, 9);
    const QString good = e.MakeFile(QStringLiteral("good.txt"), "good");
    const QString gone = e.MakeFile(QStringLiteral("gone.txt"), "gone");
    d->AddFiles({good, gone});
    // Adding a file only notes its path; the bytes are read at save time. Removing it now
    // therefore makes the save fail, and the content written later, "back", is what gets uploaded.
    QFile::remove(gone);
    // The flag is global, so its old value is put back right after the save. The check in between
    // is an EXPECT_, which does not leave the test early and skip that.
    const bool design = QXDllExport::SysValues.DesignModule;
    QXDllExport::SysValues.DesignModule = false;
    EXPECT_FALSE(d->SaveAttachments());
    QXDllExport::SysValues.DesignModule = design;
    EXPECT_EQ(e.messages.seen, QStringList{QStringLiteral("warning 数据已被使用，或其他用户已修改数据。")});
    EXPECT_EQ(e.Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0000060")).ToInt64(), 0);
    ClientDataSet& ds = *d->cdsData();
    EXPECT_EQ(ds.RecordCount(), 2);
    // Both rows are still marked as added and have no maker, so nothing from the failed attempt is
    // left in them.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        EXPECT_EQ(Field(ds, "BeStatus"), QStringLiteral("A"));
        EXPECT_TRUE(Field(ds, "Maker").isEmpty());
    }
    EXPECT_TRUE(d->btnSave()->isEnabled());
    // The file is back: the next save uploads both.
    e.MakeFile(QStringLiteral("gone.txt"), "back");
    ASSERT_TRUE(d->SaveAttachments());
    EXPECT_EQ(e.Rows(QStringLiteral("EntryID = 9")), (QStringList{"1 good txt Y 9 -", "2 gone txt Y 9 -"}));
    // The cursor goes to gone.txt, the second row, because CurrentStoredName reads the current
    // one.
    ds.Last();
    EXPECT_EQ(e.ServerFile(d->CurrentStoredName()), QByteArray("back"));
}

// Takes the three answers in turn. Cancel keeps the dialog and its change, No drops the change and
// closes, Yes saves first and then closes.
TEST_P(Attachments, ClosingAsksToSaveAndCancelKeepsTheDialogOpen)
{
    AttachEnv e(GetParam());
    e.Db().Execute(QStringLiteral("INSERT INTO T0000060 (AccessoriesID, ObjType, EntryID, IndexNo, Caption, BeStatus) "
                                  "VALUES ('{A-1}', 9911, 3, 1, '图纸', 'Y')"));
    auto d = e.Dialog(FullType, 3);
    d->show();
    QApplication::processEvents();
    d->ApproveAttachment();
    e.messages.seen.clear();
    // Replaces the default answer, which would be to save.
    e.messages.Answer({mrCancel});
    EXPECT_FALSE(d->CloseDialog());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(e.messages.seen, QStringList{QStringLiteral("save 是否保存修改后的结果？")});
    e.messages.Answer({mrNo});
    EXPECT_TRUE(d->CloseDialog());
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(e.Rows(QStringLiteral("EntryID = 3")), QStringList{"1 图纸 - Y 3 -"});   // the approval dropped
    // No also undoes the approval in the dialog's own dataset, not just in the table.
    EXPECT_TRUE(Field(*d->cdsData(), "Ratifier").isEmpty());

    // Yes saves, then closes; without changes no question at all.
    d = e.Dialog(FullType, 3);
    d->show();
    d->ApproveAttachment();
    e.messages.seen.clear();
    e.messages.Answer({mrYes});
    EXPECT_TRUE(d->CloseDialog());
    EXPECT_EQ(e.Rows(QStringLiteral("EntryID = 3")), QStringList{QStringLiteral("1 图纸 - Y 3 ") + PluginFixture::User});
    d = e.Dialog(FullType, 3);
    d->show();
    e.messages.seen.clear();
    EXPECT_TRUE(d->CloseDialog());
    EXPECT_TRUE(e.messages.seen.isEmpty());
}

namespace {

// A module form whose main dataset carries ObjType and DocEntry.
class DocListForm : public TQXCustomChildForm {
public:
    // The dataset is given its fields and created before it becomes the main one, so the form gets
    // one that is ready to take rows.
    DocListForm()
    {
        rows.AddField(QStringLiteral("ObjType"), platform::FieldType::Integer);
        rows.AddField(QStringLiteral("DocEntry"), platform::FieldType::Integer);
        rows.CreateDataSet();
        SetMainDataSet(&rows);
    }
    // rows is destroyed before the base class part of the form, so the base must let go of the
    // pointer here, while the dataset still exists.
    ~DocListForm() override { SetMainDataSet(nullptr); }
    ClientDataSet rows{QStringLiteral("cdsDocs")};
};

} // namespace

// The action's state comes from the form, the attachments from the current row. The first part
// checks the state sent to the shell, the second opens the dialog for real and closes it from a
// timer.
TEST_P(Attachments, TheChildFormOpensTheAttachmentsOfItsCurrentRow)
{
    AttachEnv e(GetParam());
    e.Db().Execute(QStringLiteral("INSERT INTO T0000060 (AccessoriesID, ObjType, EntryID, IndexNo, Caption, BeStatus) "
                                  "VALUES ('{B-1}', 9911, 12, 1, '发票', 'Y')"));
    std::unique_ptr<DocListForm> form(TQXCustomForm::Create<DocListForm>());
    form->SetTitle(QStringLiteral("采购订单"));

    // The action: disabled without rows or without rights, shown always.
    form->SetObjType(FullType);
    // Cleared before each update so that exactly one call is compared. In the recorded text the
    // first number is enabled and the second is visible.
    e.env.frame.calls.clear();
    form->UpdateShellActions();
    EXPECT_EQ(e.env.frame.calls, QStringList{QStringLiteral("Action BillAccessories 0 1")});
    // A row is enough to enable the action, even with DocEntry 0, for which nothing will open.
    form->rows.AppendRecord({Variant(FullType), Variant(0)});
    e.env.frame.calls.clear();
    form->ChildFormIntf()->UpdateShellActions();
    EXPECT_EQ(e.env.frame.calls, QStringList{QStringLiteral("Action BillAccessories 1 1")});
    // The row still says FullType, yet the action goes off: the right is checked for the form's
    // own object type.
    form->SetObjType(NoRightType);
    e.env.frame.calls.clear();
    form->UpdateShellActions();
    EXPECT_EQ(e.env.frame.calls, QStringList{QStringLiteral("Action BillAccessories 0 1")});

    // DocEntry 0 opens nothing.
    int shown = 0;
    QString title;
    int count = -1;
    const auto answerDialog = [&] {
        // The dialog is modal and blocks its caller, so the answer has to be queued before the
        // call. The timer then fires inside the dialog's own event loop, reads title and count and
        // clicks close. Without a dialog the cast gives null and nothing is counted.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TDefAccessoriesForm*>(QApplication::activeModalWidget());
            if (!d)
                return;
            ++shown;
            title = d->lbTitle()->text();
            count = d->AttachmentCount();
            d->btnClose()->click();
        });
    };
    answerDialog();
    form->ChildFormIntf()->Accessories();
    // No dialog ran an event loop here, so the timer is still waiting. It has to fire now, or it
    // would go off during the next dialog, alongside that one's own answer.
    QApplication::processEvents();
    EXPECT_EQ(shown, 0);

    // Gives the same row a real entry, 12, which is the one the seeded attachment belongs to.
    form->rows.Edit();
    form->rows.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(12);
    form->rows.Post();
    answerDialog();
    form->ChildFormIntf()->Accessories();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(title, QStringLiteral(" 采购订单：附件维护"));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(form->findChildren<TDefAccessoriesForm*>().isEmpty());   // freed after use
    answerDialog();
    // Entry 99 has no attachments, so the result is 0, but the dialog does open: shown goes from 1
    // to 2.
    EXPECT_EQ(form->ShowAccessories(FullType, 99, QString(), 0), 0);
    EXPECT_EQ(shown, 2);
}

// Runs each TEST_P above once per backend that Backends() returns; the two plain TEST cases need
// no server and run once.
INSTANTIATE_TEST_SUITE_P(Backends, Attachments, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The text becomes part of the test's name, so it must be unique per
                             // backend and hold only letters, digits and underscores.
                             return tallytest::BackendText(backendInfo.param);
                         });
