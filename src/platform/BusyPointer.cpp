/*
 * Pushes the wait cursor onto Qt's override-cursor stack on construction and pops it exactly once,
 * from release() or the destructor.
 */
#include "platform/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace quillamet::platform {

BusyPointer::BusyPointer() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

BusyPointer::~BusyPointer() { release(); }

void BusyPointer::release() {
    if (m_active) {
        m_active = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

}  // namespace quillamet::platform
