/*
 * Pushes the wait cursor on Qt's override stack and pops it on destruction.
 */
#include "platform/qt/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace kt {

TWaitCursor::TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
TWaitCursor::~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace kt
