// The main of every test program. The tests read the debug trace that the code writes to
// standard error, so the debug output is switched on before anything can trace, whether the
// program is started by CTest or by hand.
#include <gmock/gmock.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("KSV_DEBUG_OUTPUT", "1", 1);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
