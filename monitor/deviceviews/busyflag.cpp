/*
 * Counts the holders of the link's calibration flag. hold() raises the count and sets the flag;
 * giving up a Hold lowers it, and the flag is cleared as the count reaches zero.
 */
#include "busyflag.h"

#include "bluetoothmanager.h"

#include <utility>

// Shared by the flag and its holds, so a hold may outlive either the flag
// or the link.
struct BusyFlag::Hold::State
{
    QPointer<BluetoothManager> link;
    int holders = 0;
};

BusyFlag::Hold::Hold(std::shared_ptr<State> state)
    : state(std::move(state))
{
}

BusyFlag::Hold::Hold(Hold &&other) noexcept
    : state(std::exchange(other.state, nullptr))
{
}

BusyFlag::Hold &BusyFlag::Hold::operator=(Hold &&other) noexcept
{
    // Without this check a self-move would release the hold and leave it empty.
    if (this != &other) {
        release();
        state = std::exchange(other.state, nullptr);
    }
    return *this;
}

BusyFlag::Hold::~Hold()
{
    release();
}

void BusyFlag::Hold::release()
{
    // Emptied first, so a second release() does nothing. With two holders, the first release takes
    // the count from 2 to 1 and returns; the second reaches 0.
    const std::shared_ptr<State> held = std::exchange(state, nullptr);
    if (!held || --held->holders > 0)
        return;
    if (held->link)
        held->link->setCalibrationInProgress(false);
}

BusyFlag::BusyFlag(BluetoothManager *link)
    : state(std::make_shared<Hold::State>())
{
    state->link = link;
}

BusyFlag::Hold BusyFlag::hold()
{
    ++state->holders;
    if (state->link)
        state->link->setCalibrationInProgress(true);
    return Hold(state);
}

int BusyFlag::holders() const
{
    return state->holders;
}
