// The league program's windows and its DDE layer run inside a Qt event loop:
// one QApplication for the run.

#include <QApplication>

#include "tests/support/qt_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new kt::test::QtEnvironment<QApplication>("league_tests"));

}  // namespace
