#pragma once
// The keyed merge of voucher lines, shared by every maker of GL vouchers
// on the client (the document posting engine, the stock cost
// carry-forward, which feeds it line by line through a Folder): folds the lines that would read the same in the ledger
// (same key fields, same side, same ItGroupIndex) into the first of them
// in (ItGroupIndex, ItNum) order and numbers the remaining lines 1, 2, 3 …
// into DocIt and ItNum. One pass over the lines through a hash of their
// keys, so the work grows linearly with the number of lines.
//
// Folding adds ItCredit, ItDebit, ItCreditFC, ItDebitFC, ItTotalFC and
// BaseAmount, and the quantity (converted into the survivor's unit when
// the item is the same and the unit differs). Every remaining line gets
// its sums back (0 as null, ItTotalFC always); with priceDigits set, a
// line whose quantity sum is not 0 also gets Qty and Price = ItTotalFC /
// Qty rounded to the digits of its currency.

#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace VoucherLineMerge {

struct Options {
    // The quantity of item partID in unit `from` expressed in unit `to`.
    std::function<platform::Decimal(int partID, const QString& from, const QString& to, const platform::Decimal& qty)>
        convert;
    // The decimals of a price in the currency; unset: quantities and
    // prices of the lines stay as they are.
    std::function<int(const QString& cur)> priceDigits;
    // A price is written without its sign (the amounts and the quantity
    // keep it).
    bool unsignedPrice = true;
};

void Merge(platform::ClientDataSet& lines, const Options& options);

// The merge's view of a lines' dataset's fields, for one layout of it.
struct FolderLayout;

// The same merge fed line by line, for a maker of many lines of few keys:
// before it makes a line's row, the maker puts the line's values (as it
// would write them into the row) and adds the line; Add tells whether the
// line needs a row of its own. A line of one side only whose key already
// has an earlier line of that side never stays, so it needs none: its sums
// and quantity are kept here. The maker appends the rows of the lines that
// need one, in the order they were added, with every value it writes, and
// Write then folds, sums and numbers those rows as Merge would have over
// all the lines added: the same lines stay, in the same order, with the
// same sums, quantities, prices and numbers.
class Folder {
public:
    // The fields of the lines' dataset (the one Write is given).
    explicit Folder(const platform::ClientDataSet& lines);
    // The same, taking the fields from `kept` when it was made for the
    // dataset's current layout (the same dataset, the same
    // FieldsGeneration), else finding them and keeping them in `kept`.
    Folder(const platform::ClientDataSet& lines, std::shared_ptr<const FolderLayout>& kept);
    ~Folder();
    // For the next voucher of the same layout: true, and no line added,
    // when this folder was made with `kept` (the second constructor) and
    // kept is the layout of lines; false (nothing changed) otherwise.
    bool Restart(const platform::ClientDataSet& lines, const std::shared_ptr<const FolderLayout>& kept);
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // True when the field's value takes part in the merge (a key field,
    // an amount, Qty, UMCode, PartID, ItCur, ItGroupIndex, ItNum): only
    // those need to be put.
    bool Wants(const platform::Field& field) const
    {
        const auto at = std::size_t(field.Index());
        return at < m_wants.size() && m_wants[at] != 0;
    }
    // A value of the line being put, converted as the field stores it (a
    // value the field refuses fails as writing it would); fields not put
    // are null.
    void Put(const platform::Field& field, const platform::Variant& value);
    // A value as the field holds it (read from the field: no conversion).
    void PutStored(const platform::Field& field, const platform::Variant& stored);
    // The values of fields of the lines' dataset (by Field::Index(), beside
    // them) as PutStored takes each: empty values and the values of fields
    // the merge does not read are left out.
    void PutValues(const platform::ClientDataSet& lines, std::span<const int> fields,
                   std::span<const platform::Variant> values);
    // An amount as platform::StoreDecimal writes it.
    void PutDecimal(const platform::Field& field, const platform::Decimal& value);
    // Ends the line put; true when it needs a row.
    bool Add();
    // The place among the lines added of the line Add (or AddLike) took
    // last; -1 before the first.
    int LastLine() const;
    // Ends the line put as a line of the key of the line added at `like`
    // (a LastLine): the values put are its amounts, Qty and ItNum only, and
    // every other value the fold reads (its key, group, unit, item and
    // currency) is that line's. True when the line is added and needs no
    // row (it has one side only and that side of its key has an earlier
    // line); else false, nothing is added and the values put are dropped:
    // the maker then puts and adds the line in full. Add of the same line
    // gives the same result.
    bool AddLike(int like);
    // The rows the lines added so far need.
    int Rows() const;
    // Folds and numbers the rows of `lines` (one per Add that answered
    // true, in that order, and nothing else).
    void Write(platform::ClientDataSet& lines, const Options& options);

private:
    friend void Merge(platform::ClientDataSet& lines, const Options& options);
    struct Impl;
    std::unique_ptr<Impl> d;
    std::vector<unsigned char> m_wants;   // by Field::Index()
};

} // namespace VoucherLineMerge
