#pragma once

// The logger's folders, and the files the map and firmware updates read and
// write on it.
namespace LoggerPath {

// The folders the link lists: raw .kpw files lie in the root, raw
// .tkd files in "0:/DAQ", an Oxa logger's .tln files in "0:/SESSION".
constexpr char root[] = "0:/";
constexpr char daq[] = "0:/DAQ";
constexpr char session[] = "0:/SESSION";

constexpr char map[] = "0:/Map.tgm";
constexpr char mapUpload[] = "0:/Map.tmp";
// Firmware waiting for its install: a standard logger's own or its
// Bluetooth module's, and an Oxa logger's own.
constexpr char standardFirmware[] = "0:/Firm.cin";
constexpr char oxaFirmware[] = "0:/Oxa.cin";
constexpr char firmwareUpload[] = "0:/Firm.tmp";
constexpr char bluetoothUpload[] = "0:/BT.tmp";
// The display firmware; it begins with its version text and a NUL.
constexpr char displayFirmware[] = "0:/Ud.dat";
constexpr char displayUpload[] = "0:/Ud.tmp";

} // namespace LoggerPath
