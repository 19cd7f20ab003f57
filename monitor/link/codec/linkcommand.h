#pragma once

#include <cstdint>

// Command codes of the logger link. A reply carries the code of its request;
// the logger also sends MotionMeasurement, StartRecord and StopRecord unasked.
namespace LinkCommand {

constexpr std::uint8_t ComVersion = 0x01;
constexpr std::uint8_t GetProductName = 0x10;
constexpr std::uint8_t GetFirmwareVersion = 0x80;
constexpr std::uint8_t ResetDevice = 0x81;
constexpr std::uint8_t MotionMeasurement = 0x84;
constexpr std::uint8_t StartRecord = 0x88;
constexpr std::uint8_t StopRecord = 0x89;
constexpr std::uint8_t PerformCalibration = 0x90;
constexpr std::uint8_t SetOrientation = 0x91;
constexpr std::uint8_t GetOrientation = 0x92;
constexpr std::uint8_t OpenDirectory = 0xC0;
constexpr std::uint8_t ReadDirectory = 0xC1;
constexpr std::uint8_t CloseDirectory = 0xC2;
constexpr std::uint8_t CreateFile = 0xC4;
constexpr std::uint8_t ReadFile = 0xC5;
constexpr std::uint8_t WriteFile = 0xC6;
constexpr std::uint8_t CloseFile = 0xC7;
constexpr std::uint8_t DeleteFile = 0xC8;
constexpr std::uint8_t MoveFile = 0xC9;
constexpr std::uint8_t GetFileInfo = 0xCA;
constexpr std::uint8_t GetBluetoothFirmwareVersion = 0xF0;
constexpr std::uint8_t GetDeviceStatus = 0xFF;

// The protocol version the Monitor speaks, sent with its NUL. A logger that
// answers with the same text is asked its product name.
constexpr char monitorProtocol[] = "2.0.0.0";

// Path field of OpenDirectory and CreateFile: NUL-padded, last byte always 0.
constexpr int pathFieldSize = 128;
// Largest data part of one WriteFile request.
constexpr int writeChunkSize = 512;

// The mode byte of CreateFile is a FileMode ORed with a FileAccess; the
// values are those of the logger's file system.
enum FileMode : std::uint8_t {
    OpenExisting = 0x00,
    CreateAlways = 0x08,
};

enum FileAccess : std::uint8_t {
    Read = 0x01,
    Write = 0x02,
};

} // namespace LinkCommand
