// The data disk and organization fixtures of the data tests, built into this
// test program too (the select dialog and the status line read the model).

#include "tests/data/disk_fixture.cpp"
#include "tests/data/org_fixture.cpp"
