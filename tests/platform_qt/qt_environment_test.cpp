// The toolkit's application object for every test of this program.

#include <QApplication>

#include "tests/support/qt_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new kt::test::QtEnvironment<QApplication>("platform_qt_tests"));

}  // namespace
