// The data fixtures are built into the data tests; the report tests build
// them once, here.
#include "tests/data/disk_fixture.cpp"  // NOLINT
#include "tests/data/org_fixture.cpp"   // NOLINT
