#pragma once
// Shows the busy (hourglass) pointer for the life of the guard. Guards nest.

namespace quillamet::platform {

class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    // Brings the normal pointer back before the guard ends (an early stop).
    void release();

private:
    bool m_active = true;
};

}  // namespace quillamet::platform
