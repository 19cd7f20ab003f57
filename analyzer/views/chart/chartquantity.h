#pragma once

#include <QFlags>

#include <array>

// The quantities the seven check boxes beside the lap chart choose.
enum class ChartQuantity {
    Speed = 0x01,
    Angle = 0x02,
    Accel = 0x04,
    FrontSuspension = 0x08,
    RearSuspension = 0x10,
    FrontSpeedSuspension = 0x20,
    RearSpeedSuspension = 0x40,
};
Q_DECLARE_FLAGS(ChartQuantities, ChartQuantity)
Q_DECLARE_OPERATORS_FOR_FLAGS(ChartQuantities)

// The order in which every lap chart takes the quantities.
inline constexpr std::array<ChartQuantity, 7> chartQuantityOrder{
    ChartQuantity::Speed,
    ChartQuantity::Angle,
    ChartQuantity::Accel,
    ChartQuantity::FrontSuspension,
    ChartQuantity::RearSuspension,
    ChartQuantity::FrontSpeedSuspension,
    ChartQuantity::RearSpeedSuspension,
};
