#include "documents/finance/WriteOffSigns.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace WriteOffSigns {

namespace {

bool OneOf(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

Picked PickedLine(int baseType, bool payableView)
{
    struct Row {
        bool payable;
        int baseType; // 0: any other
        Picked picked;
    };
    // Customer items are debits, an unapplied receipt a credit; supplier
    // items credits with a negative ItTotal, an unapplied payment a debit.
    // Credit notes and unapplied receipts or payments turn their source
    // figures round, so the line shows the stored open balance.
    static const Row rows[] = {
        {false, 2302, {Side::Credit, -1, 1, -1}},
        {false, 8107, {Side::Debit, 1, 1, -1}},
        {false, 0, {Side::Debit, 1, 1, 1}},
        {true, 2202, {Side::Debit, 1, -1, -1}},
        {true, 3307, {Side::Credit, -1, -1, -1}},
        {true, 0, {Side::Credit, -1, -1, 1}},
    };
    for (const Row& row : rows)
        if (row.payable == payableView && (row.baseType == 0 || row.baseType == baseType))
            return row.picked;
    return rows[2].picked; // not reached
}

Settled SettlementEntered(int baseType, bool hasDebit, bool hasCredit)
{
    enum class Present { NoDebit, Debit, NoCredit, Credit, Either };
    struct Row {
        int types[3]; // 0 ends; none: any
        Present present;
        Settled settled;
    };
    static const Row rows[] = {
        {{2203, 3303, 3313}, Present::NoDebit, {0, 1, -1}},
        {{2203, 3303, 3313}, Present::Debit, {-1, 0, -1}},
        {{3307}, Present::NoDebit, {0, -1, 1}},
        {{3307}, Present::Debit, {1, 0, 1}},
        {{2202}, Present::NoCredit, {1, 0, 1}},
        {{2202}, Present::Credit, {0, -1, 1}},
        {{2303, 8103, 8113}, Present::NoCredit, {1, 0, 1}},
        {{2303, 8103, 8113}, Present::Credit, {0, -1, 1}},
        {{8107}, Present::NoCredit, {-1, 0, -1}},
        {{8107}, Present::Credit, {0, 1, -1}},
        {{2302}, Present::Debit, {-1, 0, -1}},
        {{2302}, Present::NoDebit, {0, 1, -1}},
        {{}, Present::Either, {0, 0, -1}},
    };
    const auto fits = [&](Present p) {
        switch (p) {
        case Present::NoDebit: return !hasDebit;
        case Present::Debit: return hasDebit;
        case Present::NoCredit: return !hasCredit;
        case Present::Credit: return hasCredit;
        case Present::Either: return true;
        }
        return false;
    };
    for (const Row& row : rows)
        if ((row.types[0] == 0 || (baseType != 0 && std::find(std::begin(row.types), std::end(row.types), baseType) != std::end(row.types)))
            && fits(row.present))
            return row.settled;
    return {0, 0, -1}; // not reached
}

int SettlementSign(int baseType, bool hasDebit, bool hasCredit)
{
    // Rounded with the sign of the line's own figures: credit notes turned
    // round once; then once more where the side the line stands on is the
    // other one than its source's open balance.
    int sign = OneOf(baseType, {3307, 8107}) ? -1 : 1;
    const bool flip = (hasDebit && OneOf(baseType, {2203, 3303, 3307, 3313})) || (hasCredit && baseType == 2202)
                      || (hasCredit && OneOf(baseType, {2303, 8103, 8107, 8113})) || (hasDebit && baseType == 2302);
    return flip ? -sign : sign;
}

} // namespace WriteOffSigns
