// The toolkit's application object for every test of this program.

#include <QApplication>

#include "tests/support/qt_environment.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new kt::test::QtEnvironment<QApplication>("framework_tests"));

}  // namespace
