#pragma once
// The league program's dialog tests: the small fixture organization
// (tests/league/model/league_org_fixture.h) and a screenshot of a dialog
// when KT_SCREENSHOT_DIR names a folder.

#include <cstdlib>
#include <string>

#include <QDialog>
#include <QPixmap>

#include "tests/league/model/league_org_fixture.h"

namespace kt::test {

inline void Screenshot(QDialog* dialog, const std::string& name) {
  const char* dir = std::getenv("KT_SCREENSHOT_DIR");
  if (dir == nullptr || *dir == 0) return;
  dialog->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

}  // namespace kt::test
