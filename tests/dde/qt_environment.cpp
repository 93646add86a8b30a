// The DDE layer runs inside a Qt event loop: one QCoreApplication for the run.

#include <QCoreApplication>

#include "tests/support/qt_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new kt::test::QtEnvironment<QCoreApplication>("dde_tests"));

}  // namespace
