// A shared object without the CreatePlugin export, for the loader's tests.
extern "C" __attribute__((visibility("default"))) int QxTestNotAPlugin()
{
    return 1;
}
