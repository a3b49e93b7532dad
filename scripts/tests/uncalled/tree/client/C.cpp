#include "framework/A.h"

// OnlyInComment is named here but not called.
void Run(TA& a)
{
    a.Used();
    const char* slot = "ByName";
    (void)slot;
}

int main()
{
    TA a;
    Run(a);
    return 0;
}
