#pragma once
// The batch print of a GL book: the ledgers of many accounts collected into
// the book's cdsPrint as numbered groups and handed to the printing module
// "PRTB" as one job. One engine for the general and the detailed ledger;
// each ledger names what differs (its object type and caption, how it
// collects its accounts, what it keeps and puts back besides the engine's).
//
// Groups (PrintGroups): every printed account takes the next number n
// (1, 2, ...), also one printed without rows. The first group gives the
// print data the ledger's packet metadata with every field made writable
// (so accounts printed without rows alone hand over an empty packet); the
// rows of every group are added field by field in position order, each
// value converted to the type the first group's field has (a column that
// one load typed as text and the next as a number still prints as the
// first). A group whose dataset has the print data's own columns and whose
// values the fields would keep as they are (no text too long or to pad, no
// decimal to round, no other change of Field::Convert) shares its rows
// instead: nothing is read or copied. Each added row gets PrintAcctName
// (the account's full name), PrintAcctCode, PrintGroup = n and DocEntry = n
// where the data has those fields (a shared row is written only where one
// of them differs). The rows go into cdsPrint once, when the collection is
// finished: cdsPrint is then a cursor on them. The single print of a
// ledger is a job of one group (TGLBookForm::PrintHandOver).
//
// The run (RunBatchPrint), in this order:
//   1. wait cursor; the condition record posted, merged and kept, the
//      list's condition (WhereText) and fixed condition kept, the ledger's
//      own keep;
//   2. suspended: the list's quiet load (SilentLoad: no row-count status,
//      no no-data hint), the book's printing mark (its scroll handler does
//      nothing), the grid's drawing, the list's and the record's controls,
//      the frame's "filled by code" flag;
//   3. the ledger's collect, inside one server read snapshot (every account
//      of the job is read from the same view of the account set);
//   4. in every case: the frame's flag cleared, the record, the conditions
//      and the ledger's own state put back, the quiet load cleared, the
//      controls and the drawing back;
//   5. on success the user's ledger reloaded;
//   6. the final part, in every case: what was collected handed over (the
//      restored condition record as "WHERE"), or "选择科目范围内没有需要打印的
//      内容。" when no account was printed; cdsPrint closed; the printing mark
//      cleared; the wait ended;
//   7. after a failure: its message in the error dialog, then the user's
//      ledger reloaded.
// So a failed run still prints what it collected, and the screen shows the
// user's conditions and ledger again after every run.

#include "platform/core/Variant.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TGLBookForm;

namespace platform {
class ClientDataSet;
}

namespace bookbase {

// What a ledger's job is handed over as.
struct PrintTarget {
    int objType = 0;
    QString caption;
    QString keyField = QStringLiteral("RowID");
};

class PrintGroups {
public:
    // The collection of a book's cdsPrint; Clear starts it empty.
    explicit PrintGroups(platform::ClientDataSet& print);
    ~PrintGroups();

    // Closes cdsPrint; no group yet.
    void Clear();

    // Changes the values of one row before it is added (source's fields in
    // their order); row is the source row.
    using RowEdit = std::function<void(int row, QList<platform::Variant>& values)>;

    // One printed account: rows (0-based rows of source's current view, in
    // print order; may be empty, the account still takes its number), with
    // the account's code and full name. Returns the group's number.
    int Add(platform::ClientDataSet& source, const QList<int>& rows, const QString& acctCode,
            const QString& acctName, const RowEdit& edit = {});
    // Every row of source (none when it is closed).
    int AddAll(platform::ClientDataSet& source, const QString& acctCode, const QString& acctName);

    // What Add itself would find of every row of source as group with the
    // account's code and name: whether the rows can be shared as they are,
    // and whether they hold their print fields already (PrintGroup and
    // DocEntry the group, PrintAcctName and PrintAcctCode the texts), so
    // that Finish has nothing to check or write for them. Foresee only
    // reads source (its own dataset, rows' blocks possibly shared), so it
    // may run on the thread that made the rows, while other datasets are
    // read or made. AddAll with a forecast takes it instead of reading the
    // rows again only when it still stands for this group: the group
    // number Add gives, the same texts, source with the rows it had, and
    // the print data's fields of the same names, types, sizes and
    // precisions (Field::Convert gives the same answers); else Add reads
    // the rows itself, as without one. source must not change between
    // Foresee and AddAll.
    struct Forecast {
        struct Shape {
            int type, size, precision;
            bool operator==(const Shape&) const = default;
        };
        int group = 0;
        QString acctCode, acctName;
        int rows = -1;
        std::vector<Shape> shapes;
        int iName = -1, iCode = -1, iGroup = -1, iEntry = -1;
        bool kept = false;       // every value stays as it is
        bool numbered = false;   // every row holds its print fields
    };
    static Forecast Foresee(platform::ClientDataSet& source, int group, const QString& acctCode,
                            const QString& acctName);
    int AddAll(platform::ClientDataSet& source, const QString& acctCode, const QString& acctName,
               const Forecast& forecast);

    // The collected rows into cdsPrint (once; later calls do nothing until
    // the next Add): closed when no group was added from an open source.
    void Finish();

    // Printed accounts so far.
    int Count() const { return m_count; }

private:
    struct Collected;
    void Start(platform::ClientDataSet& source);
    int AddRows(platform::ClientDataSet& source, const QList<int>& rows, const QString& acctCode,
                const QString& acctName, const RowEdit& edit, const Forecast* forecast);

    platform::ClientDataSet& m_print;
    std::unique_ptr<Collected> m_rows;
    int m_count = 0;
};

// What a ledger adds to the run (any may be empty).
struct BatchSteps {
    // Keeps the ledger's own state (before the suspension).
    std::function<void()> keep;
    // Sets or clears the frame's "filled by code" flag.
    std::function<void(bool on)> frameLoading;
    // The accounts of the job into the groups (the run's body).
    std::function<void(PrintGroups& groups)> collect;
    // Puts the ledger's own state back (in every case).
    std::function<void()> restore;
    // Loads the user's ledger again (on success before the hand-over, after
    // a failure once its message is shown).
    std::function<void()> reload;
};

// The run described above on book with its condition record where. Returns
// true when collect ran through.
bool RunBatchPrint(TGLBookForm& book, platform::ClientDataSet& where, const PrintTarget& target,
                   const BatchSteps& steps);

// The batch print's first check: true (after the information
// "批量打印前需要先刷新一次数据。") while the book still shows prompt, its
// hint of a book never loaded.
bool NeverLoaded(const TGLBookForm& book, const QString& prompt);

} // namespace bookbase
