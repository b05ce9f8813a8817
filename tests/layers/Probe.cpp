// Compiled as part of one layer by the layer tests (CMakeLists.txt beside this file), with the
// header to include named by the test.
#include VELARUN_PROBE_HEADER
