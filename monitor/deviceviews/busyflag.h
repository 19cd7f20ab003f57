#pragma once

#include <QPointer>

#include <memory>

class BluetoothManager;

// The link's calibration-in-progress flag as the status tab's dialogs share
// it: while it is set automatic connection does nothing, so the linked
// logger stays linked while a question box or the calibration wizard is
// open. Each open dialog holds the flag; it is cleared only when the last
// holder lets go, so a dialog that ends inside another's nested event loop
// never frees the link under the one still open.
class BusyFlag
{
public:
    // Lets go of the flag when destroyed (or released); movable, so a
    // holder can hand it on (to a delayed start, for instance).
    class Hold
    {
    public:
        Hold() = default;
        Hold(Hold &&other) noexcept;
        Hold &operator=(Hold &&other) noexcept;
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        ~Hold();

        void release();
        bool isHeld() const { return state != nullptr; }

    private:
        friend class BusyFlag;
        struct State;
        explicit Hold(std::shared_ptr<State> state);

        std::shared_ptr<State> state;
    };

    explicit BusyFlag(BluetoothManager *link);

    // One holder more. The flag is set at every hold, which also makes the
    // link announce the orientation the logger last reported.
    [[nodiscard]] Hold hold();
    int holders() const;

private:
    std::shared_ptr<Hold::State> state;
};
