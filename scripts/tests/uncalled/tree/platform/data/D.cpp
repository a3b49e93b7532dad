// A stand-in's method nothing calls.
int Kept()
{
    return 1;
}
