// A test's helper nothing calls is not listed.
void HelperOfATest() {}
