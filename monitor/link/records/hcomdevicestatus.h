#pragma once

#include <QMetaType>

#include <cstdint>

// The logger's status as its status reply carries it.
struct HCOMDEVICESTATUS
{
    // Bits of errorFlags; the other bits carry nothing the Monitor shows.
    static constexpr std::uint32_t ErrorBluetooth = 0x01;
    static constexpr std::uint32_t ErrorMotionSensor = 0x02;
    static constexpr std::uint32_t ErrorGpsReception = 0x04;
    static constexpr std::uint32_t ErrorGpsAntenna = 0x08;
    static constexpr std::uint32_t ErrorSdCard = 0x10;
    static constexpr std::uint32_t ErrorAcquisitionFile = 0x20;
    static constexpr std::uint32_t ErrorRtcClock = 0x40;
    static constexpr std::uint32_t ErrorCoreInit = 0x80;

    // Size of the reply payload: the error word, the GPS level, the recording byte.
    static constexpr int wireSize = 6;

    std::uint32_t errorFlags = 0;
    std::uint8_t gpsLevel = 0;
    std::uint8_t recording = 0;
};

Q_DECLARE_METATYPE(HCOMDEVICESTATUS)
